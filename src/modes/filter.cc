#include "modes/filter.h"

#include <cstddef>
#include <cstdint>

#include "platform/memory_text.h"
#include "platform/platform.h"
#include "run/format_text.h"

namespace marqueth {

namespace {

constexpr size_t INPUT_CHUNK = 64 * 1024;

struct FilterFiles {
  int input = -1;
  int output = -1;
};

// Standard input kept in `files.input`, then formatted into `files.output`.
FileOutcome format_input(FilterFiles& files, const RunOptions& options, const RunSettings& settings,
                         BlockDiagnostics& diagnostics, TextWriter& screen) {
  FileOutcome kept = keep_standard_input(files.input, STANDARD_OUTPUT_FD);
  if (kept.failure != Failure::NONE) return kept;
  SystemError error = open_memory_file(files.output);
  if (failed(error)) return {Failure::CANNOT_OPEN_TEMP, error};
  FormatterState state{};
  state.diagnostics = &diagnostics;
  TextOutcome text = format_text(*settings.text_run, files.input, files.output,
                                 chosen_line_end(settings.eol, files.input),
                                 without_screen_output(options), state, screen);
  return text_outcome(text);
}

// Up to `size` bytes of `fd` at `offset`, or from the descriptor's offset
// for -1; a read that fails is tried again, READ_ATTEMPTS times in all,
// since an error of a moment must not cut the text that an editor puts in
// its buffer short.
constexpr int READ_ATTEMPTS = 3;
Transfer read_tried(int fd, char* buffer, size_t size, int64_t offset) {
  Transfer got = {};
  for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
    got = offset < 0 ? read_some(fd, buffer, size) : read_at(fd, buffer, size, offset);
    if (!failed(got.error)) break;
  }
  return got;
}

struct PutOutcome {
  SystemError error;  // of the read (READ) or the write (WRITE) that failed
  int64_t written;    // bytes written whole before it
};

// `fd` to `to_fd`: all of it from its start, or for `from_here` the rest of
// it from its offset (standard input).
PutOutcome put_all(int fd, int to_fd, bool from_here = false) {
  static char chunk[INPUT_CHUNK];
  PutOutcome put{{}, 0};
  for (;;) {
    Transfer got = read_tried(fd, chunk, sizeof chunk, from_here ? -1 : put.written);
    if (failed(got.error)) return {got.error, put.written};
    if (got.bytes == 0) return put;
    put.error = write_all(to_fd, chunk, got.bytes);
    if (failed(put.error)) return put;
    put.written += static_cast<int64_t>(got.bytes);
  }
}

// The result to standard output, or, where it cannot be read before any
// of it is out, the input instead; nothing or the error.
SystemError put_out(const FilterFiles& files, bool formatted) {
  if (!formatted) {
    if (files.input < 0) return {};
    return put_all(files.input, STANDARD_OUTPUT_FD).error;
  }
  PutOutcome put = put_all(files.output, STANDARD_OUTPUT_FD);
  if (put.error.operation == Operation::READ && put.written == 0) {
    put_all(files.input, STANDARD_OUTPUT_FD);
  }
  return put.error;
}

// The input that could not be held, to `to_fd` unchanged: the part held in
// `held_fd` (none for -1), then the `pending` bytes in hand, then the rest
// of standard input as it comes. What cannot be written is lost to the
// reader anyway; the run's outcome is already a failure.
void give_back(int held_fd, const char* pending, size_t pending_length, int to_fd) {
  if (held_fd >= 0 && failed(put_all(held_fd, to_fd).error)) return;
  if (failed(write_all(to_fd, pending, pending_length))) return;
  put_all(STANDARD_INPUT_FD, to_fd, true);
}

}  // namespace

FileOutcome keep_standard_input(int& input_fd, int give_back_fd) {
  static char chunk[INPUT_CHUNK];
  SystemError error = open_memory_file(input_fd);
  if (failed(error)) {
    input_fd = -1;
    if (give_back_fd >= 0) give_back(-1, chunk, 0, give_back_fd);
    return {Failure::CANNOT_OPEN_TEMP, error};
  }
  for (;;) {
    Transfer got = read_tried(STANDARD_INPUT_FD, chunk, sizeof chunk, -1);
    if (failed(got.error)) return {Failure::CANNOT_READ, got.error};
    if (got.bytes == 0) break;
    error = write_all(input_fd, chunk, got.bytes);
    if (!failed(error)) continue;
    if (give_back_fd >= 0) {
      give_back(input_fd, chunk, got.bytes, give_back_fd);
      close_file(input_fd);
      input_fd = -1;
    }
    return {Failure::CANNOT_WRITE_TEMP, error};
  }
  SystemError rewound = rewind_file(input_fd);
  if (failed(rewound)) return {Failure::CANNOT_READ, rewound};
  return {};
}

FileOutcome filter_standard_input(const RunOptions& options, const RunSettings& settings,
                                  BlockDiagnostics& diagnostics, TextWriter& screen) {
  FilterFiles files;
  FileOutcome outcome = format_input(files, options, settings, diagnostics, screen);
  // Whatever was read comes back unchanged where the text could not be
  // formatted.
  SystemError error = put_out(files, outcome.failure == Failure::NONE);
  if (outcome.failure == Failure::NONE && failed(error)) {
    outcome = {Failure::CANNOT_WRITE_OUTPUT, error};
  }
  if (files.input >= 0) close_file(files.input);
  if (files.output >= 0) close_file(files.output);
  return outcome;
}

}  // namespace marqueth
