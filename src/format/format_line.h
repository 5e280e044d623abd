// format_line: the per-line sequence. For each SourceLine, in file order, it
// counts the line, builds its LineKey from the line without its leading
// spaces and tabs, drops it if it is blank and "-b" is on, applies the block
// rule, puts the blank line before it, its number and its indentation out,
// writes its characters (case-converted and echoed as the switches say) up
// to and including its line feed, and puts the blank line after a closer
// out. A line inside a TEXT block (up to its ENDTEXT line) is written as it
// was read: counted, numbered and echoed, but not trimmed, converted,
// dropped, classified or spaced by "+B". Indentation is written up to
// MAX_INDENT columns.
//
// A line longer than the reader's buffer comes in pieces (`continues`): its
// start is held in a LongLine until its key is known, and the same sequence
// then runs on it, so it is indented once and no byte of it is lost. The
// LongLine is the line loop's, beside its FormatterState; it starts
// zero-initialised.
//
// In the harbour dialect the same steps run with the line placed by
// harbour_rules (a line's blanks kept where it keeps its place, blank lines
// written empty, letter case changed only in code); a longer line is placed
// by its first piece.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/formatter_state.h"
#include "format/line_key.h"
#include "format/run_options.h"
#include "scan/load_slack.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

// How a line is written, once its key is known.
enum LineWay : int { LINE_UNDECIDED, LINE_DROPPED, LINE_AS_READ, LINE_FORMATTED };

// Enough of a line's start for its key, however long its first word, with
// room for leading blanks of a line in a TEXT block.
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

void format_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                 LongLine& long_line, TextWriter& output, TextWriter& screen);

}  // namespace marqueth
