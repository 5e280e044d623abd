// LongLine: the start of a line longer than the reader's buffer, which
// comes in pieces (`continues`). The head is held here until it decides the
// line's key; then the per-line sequence runs on it as on a whole line, the
// head goes out as the line's first characters and the pieces follow, so
// the line is indented once and no byte of it is lost. The line loop owns
// one beside its FormatterState; it starts zero-initialised.
//
// The head skips the leading blanks (they are never written) and keeps one
// space of those after DO, counting the rest, so LONG_LINE_HEAD_SIZE bytes
// always decide the key. In a TEXT block, where a line may be written as
// read, it keeps the blanks; a line there whose blanks fill the whole head
// is taken as text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/formatter_state.h"
#include "format/dbase/line_key.h"
#include "format/run_options.h"
#include "scan/load_slack.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

constexpr size_t LONG_LINE_HEAD_SIZE = 256;

struct LongLine {
  bool active;        // pieces of a line are arriving
  int way;            // a LineWay
  bool as_read_head;  // the head keeps the leading blanks (in a TEXT block)
  size_t head_length;
  uint64_t spaces_after_do;  // after the head's "DO ", left out of it
  LineKey key;
  char head[LONG_LINE_HEAD_SIZE + LOAD_SLACK];
};

// One piece of a long line, in order.
void format_piece(const SourceLine& line, const RunOptions& options, FormatterState& state,
                  LongLine& long_line, TextWriter& output, TextWriter& screen);

}  // namespace marqueth
