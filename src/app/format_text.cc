#include "app/format_text.h"

#include "app/derived_line_end.h"
#include "app/durable_sync.h"
#include "app/first_line_end.h"
#include "app/memory_text.h"
#include "app/platform.h"
#include "app/range_merge.h"
#include "app/read_ahead.h"
#include "app/write_behind.h"
#include "format/block_diagnostics.h"
#include "format/format_line.h"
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
    case EOL_DERIVED:
      return derived_line_end(source_fd);
    case EOL_UNSET:  // not resolved for a file: the DOS default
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

// The whole text formatted into memory, for its block structure, and then
// only the lines of the ranges taken from it (range_merge.h).
TextOutcome format_line_ranges(int source_fd, int output_fd, LineEnd line_end,
                               const RunOptions& options, FormatterState& state,
                               TextWriter& screen) {
  int memory_fd = -1;
  int error = open_memory_file(memory_fd);
  if (error != 0) return {0, error, {}};
  RunOptions whole = options;
  whole.line_ranges = nullptr;
  TextOutcome text = format_text(source_fd, memory_fd, line_end, whole, state, screen);
  if (text.read_error == 0 && text.write_error == 0 && text.lossy.kind == NOTHING_LOST) {
    open_writer(output, output_fd);
    set_line_end(output, LINE_END_LF);  // the bytes go out as they are
    RangeMergeOutcome merged =
        merge_line_ranges(source_fd, memory_fd, *options.line_ranges, output);
    flush_writer(output);
    text.read_error = io_error_number(merged.read_error);
    text.write_error = io_error_number(output.error);
  }
  close_file(memory_fd);
  return text;
}

}  // namespace

TextOutcome format_text(int source_fd, int output_fd, LineEnd line_end, const RunOptions& options,
                        FormatterState& state, TextWriter& screen, bool write_back) {
  if (options.line_ranges != nullptr) {
    return format_line_ranges(source_fd, output_fd, line_end, options, state, screen);
  }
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

}  // namespace marqueth
