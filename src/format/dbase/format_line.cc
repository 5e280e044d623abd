#include "format/dbase/format_line.h"

#include "format/block_diagnostics.h"
#include "format/dbase/line_steps.h"
#include "format/long_line.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

// The usual line, whole in one piece and used where it stands. Where its
// own leading blanks are the spaces of its indentation, they are written
// with its characters, as the same bytes.
void format_whole_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                       TextWriter& output, TextWriter& screen) {
  LineKey key;
  size_t spaces = find_neither(line.text, line.length, ' ', ' ');
  size_t blanks = spaces;
  if (line.text[spaces] == '\t') {
    blanks += find_neither(line.text + spaces, line.length - spaces, ' ', '\t');
  }
  LineDecision decision = decide_line(line.text, line.length, blanks, key, options, state);
  if (decision.way == LINE_DROPPED) return;
  if (decision.way == LINE_AS_READ) {
    show_number(options, state, screen);
    write_as_read(line.text, line.length, line.has_line_feed, options, output, screen);
    return;
  }
  size_t from = blanks;
  if (blanks == spaces && decision.indent == static_cast<int64_t>(spaces)) {
    from = 0;
    decision.indent = 0;
  }
  write_line_start(decision, key, options, state, output, screen);
  write_text(line.text + from, line.length - from, line.has_line_feed, key, options, state, output,
             screen, blanks - from);
  end_line(key, options, state, output, screen);
}

}  // namespace

void format_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                 LongLine& long_line, TextWriter& output, TextWriter& screen) {
  if (!long_line.active && !line.continues) {
    // The lines that "-b" drops are left before a whole line's work is
    // set up: they are many where "+B" put blank lines into the text.
    if (drop_empty_line(line.length, options, state)) return;
    format_whole_line(line, options, state, output, screen);
    return;
  }
  format_piece(line, options, state, long_line, output, screen);
}

void finish_dbase_text(const RunOptions&, FormatterState& state) {
  if (state.diagnostics != nullptr) finish_block_diagnostics(*state.diagnostics);
}

}  // namespace marqueth
