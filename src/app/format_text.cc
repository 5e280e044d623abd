#include "app/format_text.h"

#include "app/durable_sync.h"
#include "app/first_line_end.h"
#include "app/line_map.h"
#include "app/platform.h"
#include "app/read_ahead.h"
#include "app/write_behind.h"
#include "format/block_diagnostics.h"
#include "format/format_line.h"
#include "format/harbour_line.h"
#include "textio/line_reader.h"

namespace marqueth {

namespace {

// Fixed buffers, outside the stack; each call starts them afresh.
LineReader reader;
SourceLine line;
LongLine long_line;
TextWriter output;

using LineFormatter = void (*)(const SourceLine& line, const RunOptions& options,
                               FormatterState& state, LongLine& long_line, TextWriter& output,
                               TextWriter& screen);

// How much written text is sent to the disk at a time under `write_back`.
constexpr uint64_t WRITEBACK_STEP = 8 * 1024 * 1024;

// The lines of the reader, each through FORMAT into the output.
template <LineFormatter FORMAT>
void run_line_loop(int output_fd, const RunOptions& options, FormatterState& state,
                   TextWriter& screen, bool write_back, TextWriter* line_map) {
  uint64_t sent = 0;
  int64_t lines_before = state.output_line_count;
  while (output.error == 0 && read_line(reader, line)) {
    FORMAT(line, options, state, long_line, output, screen);
    if (line_map != nullptr && !line.continues) {
      note_mapped_line(*line_map, state.output_line_count - lines_before);
      lines_before = state.output_line_count;
    }
    if (write_back && output.written - sent >= WRITEBACK_STEP) {
      start_writeback(output_fd, sent, output.written - sent);
      sent = output.written;
    }
  }
}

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

TextOutcome format_text(int source_fd, int output_fd, LineEnd line_end, const RunOptions& options,
                        FormatterState& state, TextWriter& screen, bool write_back,
                        TextWriter* line_map, WriteBehind* comparing) {
  open_reader(reader, source_fd);
  open_writer(output, output_fd);
  set_line_end(output, line_end);
  ReadAhead* reading = write_back ? reader_thread() : nullptr;
  if (reading != nullptr) read_ahead(reader, *reading);
  WriteBehind* thread = write_back ? writer_thread() : nullptr;
  if (thread != nullptr) write_behind(output, *thread);
  if (comparing != nullptr) write_behind(output, *comparing);
  if (state.diagnostics != nullptr) start_block_diagnostics(*state.diagnostics);
  long_line = LongLine{};
  // The dialect is chosen once for the text, not on every line: each has a
  // line loop of its own, with its line's steps inlined there.
  if (options.dialect == DIALECT_HARBOUR) {
    run_line_loop<format_harbour_line>(output_fd, options, state, screen, write_back, line_map);
  } else {
    run_line_loop<format_dbase_line>(output_fd, options, state, screen, write_back, line_map);
  }
  finish_reader(reader);
  finish_text(options, state);
  flush_writer(output);
  return {io_error_number(reader.error), io_error_number(output.error), reader.lossy,
          output.written};
}

}  // namespace marqueth
