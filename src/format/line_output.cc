#include "format/line_output.h"

namespace marqueth {

namespace {

// A blank line on the screen, numbered `number` under number_lines. Never
// inlined, so that put_blank_after saves no registers where nothing is
// echoed.
[[gnu::noinline]] void show_blank_line(const RunOptions& options, int64_t number,
                                       TextWriter& screen) {
  if (options.number_lines != 0) {
    put_number(screen, number, 4);
    put_char(screen, ' ');
  }
  put_line_end(screen);
}

}  // namespace

void begin_line(FormatterState& state) {
  ++state.output_line_count;
  state.blank_after = 0;
}

bool drop_if_blank(bool is_blank, const RunOptions& options, FormatterState& state) {
  if (options.drop_blank_lines == 0 || !is_blank) return false;
  // Takes back the count made by begin_line, so the next line gets this number.
  --state.output_line_count;
  return true;
}

void blank_before(const RunOptions& options, FormatterState& state, TextWriter& output,
                  TextWriter& screen) {
  if (options.add_block_spacing == 0) return;
  if (options.echo_to_screen != 0) {
    if (options.number_lines != 0) {
      put_number(screen, state.output_line_count, 4);
      put_char(screen, ' ');
    }
    put_char(screen, '\n');
  }
  // The blank line took the current line's number: with the count at 7 it shows 7, and the current
  // line becomes 8.
  ++state.output_line_count;
  put_char(output, '\n');
}

void mark_closer(FormatterState& state) { state.blank_after = 1; }

void show_number(const RunOptions& options, const FormatterState& state, TextWriter& screen) {
  if (options.number_lines == 0) return;
  put_number(screen, state.output_line_count, 4);
  put_char(screen, ' ');
}

// A call, never inlined: in a line loop it would cost every usual line
// more than it saves a blank one.
[[gnu::noinline]] void put_blank_after(const RunOptions& options, FormatterState& state,
                                       TextWriter& output, TextWriter& screen) {
  ++state.output_line_count;
  // Shown as an empty screen line even without numbers, so that the
  // screen keeps the layout of the file.
  if (options.echo_to_screen != 0) show_blank_line(options, state.output_line_count, screen);
  put_line_end(output);
}

}  // namespace marqueth
