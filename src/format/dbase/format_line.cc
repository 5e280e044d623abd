/*
 * Sends each line down one of two paths: a line that arrives whole is formatted where it stands,
 * and a line that arrives in pieces goes through `long_line`, which carries it from one call to
 * the next.
 */
#include "format/dbase/format_line.h"

#include "format/block_diagnostics.h"
#include "format/dbase/line_steps.h"
#include "format/long_line.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

// The usual line, whole in one piece and used where it stands.
void format_whole_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                       TextWriter& output, TextWriter& screen) {
  LineKey key;
  size_t blanks = find_neither(line.text, line.length, ' ', '\t');
  LineWay way = start_line(line.text, line.length, blanks, key, options, state, output, screen);
  if (way == LINE_DROPPED) return;
  // An as-read line goes out with its leading blanks and returns here, so end_line does not run
  // for it.
  if (way == LINE_AS_READ) {
    write_as_read(line.text, line.length, line.has_line_feed, options, output, screen);
    return;
  }
  write_text(line.text + blanks, line.length - blanks, line.has_line_feed, key, options, state,
             output, screen);
  end_line(key, options, state, output, screen);
}

}  // namespace

void format_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                 LongLine& long_line, TextWriter& output, TextWriter& screen) {
  // Both tests are needed: nothing follows the last piece of a long line, so only `active` ties it
  // to the pieces before it.
  if (!long_line.active && !line.continues) {
    format_whole_line(line, options, state, output, screen);
    return;
  }
  format_piece(line, options, state, long_line, output, screen);
}

void finish_dbase_text(const RunOptions&, FormatterState& state) {
  if (state.diagnostics != nullptr) finish_block_diagnostics(*state.diagnostics);
}

}  // namespace marqueth
