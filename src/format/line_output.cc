#include "format/line_output.h"

namespace marqueth {

void begin_line(FormatterState& state) {
  ++state.output_line_count;
  state.blank_after = 0;
}

bool drop_if_blank(bool is_blank, const RunOptions& options, FormatterState& state) {
  if (options.drop_blank_lines == 0 || !is_blank) return false;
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
    put_line_end(screen);
  }
  ++state.output_line_count;
  put_line_end(output);
}

void mark_closer(FormatterState& state) { state.blank_after = 1; }

void show_number(const RunOptions& options, const FormatterState& state, TextWriter& screen) {
  if (options.number_lines == 0) return;
  put_number(screen, state.output_line_count, 4);
  put_char(screen, ' ');
}

void put_blank_after(const RunOptions& options, FormatterState& state, TextWriter& output,
                     TextWriter& screen) {
  ++state.output_line_count;
  if (options.echo_to_screen != 0) {
    // Shown as an empty screen line even without numbers, so that the
    // screen keeps the layout of the file.
    if (options.number_lines != 0) {
      put_number(screen, state.output_line_count, 4);
      put_char(screen, ' ');
    }
    put_line_end(screen);
  }
  put_line_end(output);
}

}  // namespace marqueth
