#include "app/format_text.h"

#include "app/durable_sync.h"
#include "app/file_style.h"
#include "app/first_line_end.h"
#include "app/platform.h"
#include "app/read_ahead.h"
#include "app/write_behind.h"
#include "format/block_diagnostics.h"
#include "format/format_line.h"
#include "format/house_style_reading.h"
#include "textio/line_reader.h"

namespace marqueth {

namespace {

// Fixed buffers, outside the stack; each call starts them afresh.
LineReader reader;
SourceLine line;
LongLine long_line;
TextWriter output;

// How much written text is sent to the disk at a time under `write_back`.
constexpr uint64_t WRITEBACK_STEP = 8 * 1024 * 1024;

}  // namespace

LineEnd chosen_line_end(EolChoice eol, int source_fd) {
  switch (eol) {
    case EOL_LF:
      return LINE_END_LF;
    case EOL_KEEP:
      return first_line_end(source_fd);
    case EOL_CRLF:
      break;
  }
  return LINE_END_CRLF;
}

RunOptions without_screen_output(RunOptions options) {
  options.echo_to_screen = 0;
  options.number_lines = 0;
  return options;
}

namespace {

// The reading that goes beside the formatting, outside the stack.
StyleReading style_reading;

// One pass of the line loop over the source, from where its offset stands.
TextOutcome format_pass(int source_fd, int output_fd, LineEnd line_end, const RunOptions& options,
                        FormatterState& state, TextWriter& screen, bool write_back) {
  open_reader(reader, source_fd);
  open_writer(output, output_fd);
  set_line_end(output, line_end);
  ReadAhead* reading = write_back ? reader_thread() : nullptr;
  if (reading != nullptr) read_ahead(reader, *reading);
  WriteBehind* thread = write_back ? writer_thread() : nullptr;
  if (thread != nullptr) write_behind(output, *thread);
  if (state.diagnostics != nullptr) start_block_diagnostics(*state.diagnostics);
  long_line = LongLine{};
  uint64_t sent = 0;
  while (output.error == 0 && read_line(reader, line)) {
    format_line(line, options, state, long_line, output, screen);
    if (write_back && output.written - sent >= WRITEBACK_STEP) {
      start_writeback(output_fd, sent, output.written - sent);
      sent = output.written;
    }
  }
  finish_reader(reader);
  finish_text(options, state);
  flush_writer(output);
  return {io_error_number(reader.error), io_error_number(output.error), reader.lossy};
}

// The style can be read while the text is formatted where a second pass
// would leave no trace: the screen shows nothing of the text, and every
// line goes through the rules (none is dropped as blank).
bool reads_while_formatting(const RunOptions& options) {
  return options.echo_to_screen == 0 && options.number_lines == 0 && options.drop_blank_lines == 0;
}

bool failed(const TextOutcome& text) {
  return text.read_error != 0 || text.write_error != 0 || text.lossy.kind != NOTHING_LOST;
}

}  // namespace

TextOutcome format_text(int source_fd, int output_fd, LineEnd line_end,
                        const RunOptions& stated_options, FormatterState& state, TextWriter& screen,
                        bool write_back) {
  RunOptions given_options = with_tab_width_given(stated_options);
  if (!style_left_to_read(given_options) || !reads_while_formatting(given_options)) {
    // Before the reader moves on the source: the style it shows.
    RunOptions options = options_with_file_style(given_options, source_fd);
    return format_pass(source_fd, output_fd, line_end, options, state, screen, write_back);
  }
  // Formatted in the style given (the defaults where none is), the text is
  // read for the style it shows at the same time; only where that differs
  // is it formatted again, in its own.
  start_style_reading(style_reading, counted_tab_width(given_options));
  state.style_reading = &style_reading;
  TextOutcome first =
      format_pass(source_fd, output_fd, line_end, given_options, state, screen, write_back);
  state.style_reading = nullptr;
  if (failed(first)) return first;
  RunOptions options = given_options;
  options.style = merge_styles(given_options.style, decided_style(style_reading));
  if (same_styles(style_in_use(options), style_in_use(given_options))) return first;
  int error = rewind_file(source_fd);
  if (error != 0) return {error, 0, {}};
  error = empty_file(output_fd);
  if (error != 0) return {0, error, {}};
  BlockDiagnostics* diagnostics = state.diagnostics;
  state = FormatterState{};
  state.diagnostics = diagnostics;
  return format_pass(source_fd, output_fd, line_end, options, state, screen, write_back);
}

}  // namespace marqueth
