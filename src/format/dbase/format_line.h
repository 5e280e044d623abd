// format_line: the dBase dialect's per-line sequence. For each SourceLine,
// in file order, it counts the line, builds its LineKey from the line
// without its leading spaces and tabs, drops it if it is blank and "-b" is
// on, applies the block rule, puts the blank line before it, its number and
// its indentation out, writes its characters (case-converted and echoed as
// the switches say) up to and including its line feed, and puts the blank
// line after a closer out. A line inside a TEXT block (up to its ENDTEXT
// line) is written as it was read: counted, numbered and echoed, but not
// trimmed, converted, dropped, classified or spaced by "+B". Indentation is
// written up to MAX_INDENT columns.
//
// A line longer than the reader's buffer comes in pieces (`continues`),
// formatted as one line through `long_line` (long_line.h).
//
// DBASE_DIALECT is the dialect's record (dialect.h): format_line and
// finish_dbase_text. The harbour dialect runs the same steps with the line
// placed by its own rules (harbour/harbour_line.h).
#pragma once

#include "format/dbase/line_steps.h"
#include "format/dialect.h"
#include "format/formatter_state.h"
#include "format/long_line.h"
#include "format/run_options.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

// The usual line, whole in one piece and used where it stands. Where its
// own leading blanks are the spaces of its indentation, they are written
// with its characters, as the same bytes.
[[gnu::always_inline]] inline void format_whole_line(const SourceLine& line,
                                                     const RunOptions& options,
                                                     FormatterState& state, TextWriter& output,
                                                     TextWriter& screen) {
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

// Inline, and forced: the line loop made for the dialect takes the whole
// sequence of a line into itself, without a call.
[[gnu::always_inline]] inline void format_line(const SourceLine& line, const RunOptions& options,
                                               FormatterState& state, LongLine& long_line,
                                               TextWriter& output, TextWriter& screen) {
  if (!long_line.active && !line.continues) {
    // The lines that "-b" drops are left before a whole line's work is
    // set up: they are many where "+B" put blank lines into the text.
    if (drop_empty_line(line.length, options, state)) return;
    format_whole_line(line, options, state, output, screen);
    return;
  }
  format_piece(line, options, state, long_line, output, screen);
}

// After the last line: where the state has diagnostics, the blocks still
// open become problems there.
void finish_dbase_text(const RunOptions& options, FormatterState& state);

inline constexpr DialectFormatter DBASE_DIALECT{format_line, finish_dbase_text};

}  // namespace marqueth
