// The operations that decide which lines are written and what the screen
// shows: the count of output lines, dropping blank lines ("-b"), blank lines
// around blocks ("+B"), line numbers ("-l") and the echo of the formatted
// text ("-s"). `output_line_count` always equals the number of lines written
// to the output so far, and every number shown is a line's number in the
// output file. The screen writer is standard output.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/formatter_state.h"
#include "format/leading_blanks.h"
#include "format/run_options.h"
#include "textio/text_writer.h"

namespace marqueth {

// At the start of every line: count it, and it closes nothing yet.
void begin_line(FormatterState& state);

// Under drop_blank_lines, drops a line that holds only spaces and tabs
// (`is_blank`). True when the line is dropped.
bool drop_if_blank(bool is_blank, const RunOptions& options, FormatterState& state);

// Under add_block_spacing, a blank line before the current one.
void blank_before(const RunOptions& options, FormatterState& state, TextWriter& output,
                  TextWriter& screen);

// The current line closes a block: a blank line is due after it.
void mark_closer(FormatterState& state);

// Under number_lines, the current line's number ("%4d ") on the screen.
void show_number(const RunOptions& options, const FormatterState& state, TextWriter& screen);

// Under echo_to_screen, the indentation on the screen too. (The line's
// characters are echoed by the writing of the line itself, in the same
// letter case as they go to the file.)
inline void echo_spaces(const RunOptions& options, int64_t count, TextWriter& screen) {
  if (options.echo_to_screen != 0) put_spaces(screen, count);
}

// `count` spaces of a line's indentation, to the file and, under echo, the
// screen.
inline void write_spaces(int64_t count, const RunOptions& options, TextWriter& output,
                         TextWriter& screen) {
  echo_spaces(options, count, screen);
  put_spaces(output, count);
}

// Indentation of tabs, then spaces; the screen shows the same bytes.
inline void write_indentation(Indentation indentation, const RunOptions& options,
                              TextWriter& output, TextWriter& screen) {
  for (int64_t tab = 0; tab < indentation.tabs; ++tab) {
    if (options.echo_to_screen != 0) put_char(screen, '\t');
    put_char(output, '\t');
  }
  write_spaces(indentation.spaces, options, output, screen);
}

// The blank line after a closer, counted and, under echo, shown.
void put_blank_after(const RunOptions& options, FormatterState& state, TextWriter& output,
                     TextWriter& screen);

// Under add_block_spacing, the blank line after a closer. The test is
// inline, on every line's path: most lines close nothing.
inline void blank_after_line(const RunOptions& options, FormatterState& state, TextWriter& output,
                             TextWriter& screen) {
  if (options.add_block_spacing == 0 || state.blank_after == 0) return;
  put_blank_after(options, state, output, screen);
}

}  // namespace marqueth
