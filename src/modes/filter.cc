#include "modes/filter.h"

#include <cstddef>
#include <cstdint>

#include "run/format_text.h"
#include "platform/memory_text.h"
#include "platform/platform.h"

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
  int error = open_memory_file(files.output);
  if (error != 0) return {Failure::CANNOT_OPEN_TEMP, error};
  FormatterState state{};
  state.diagnostics = &diagnostics;
  TextOutcome text = format_text(*settings.text_run, files.input, files.output,
                                 chosen_line_end(settings.eol, files.input),
                                 without_screen_output(options), state, screen);
  if (text.read_error != 0) return {Failure::CANNOT_READ, text.read_error};
  if (text.lossy.kind != NOTHING_LOST) return lossy_outcome(text.lossy);
  if (text.write_error != 0) return {Failure::CANNOT_WRITE_TEMP, text.write_error};
  return {};
}

// Up to `size` bytes of `fd` from its offset: how many (0 at its end), or
// minus the system's error number.
int64_t read_from_offset(int fd, char* buffer, size_t size) {
  int64_t got = read_some(fd, buffer, size);
  return got >= 0 ? got : -io_error_number(static_cast<int>(-got));
}

// The same, at `offset`, or from the descriptor's offset for -1; a read
// that fails is tried again, READ_ATTEMPTS times in all, since an error of
// a moment must not cut the text that an editor puts in its buffer short.
constexpr int READ_ATTEMPTS = 3;
int64_t read_tried(int fd, char* buffer, size_t size, int64_t offset) {
  int64_t got = 0;
  for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
    got = offset < 0 ? read_from_offset(fd, buffer, size) : read_at(fd, buffer, size, offset);
    if (got >= 0) break;
  }
  return got;
}

struct PutOutcome {
  int error;         // 0, or the error number of the read or write that failed
  bool read_failed;  // the error is a read's
  int64_t written;   // bytes written whole before it
};

// `fd` to `to_fd`: all of it from its start, or for `from_here` the rest of
// it from its offset (standard input).
PutOutcome put_all(int fd, int to_fd, bool from_here = false) {
  static char chunk[INPUT_CHUNK];
  PutOutcome put{0, false, 0};
  for (;;) {
    int64_t got = read_tried(fd, chunk, sizeof chunk, from_here ? -1 : put.written);
    if (got < 0) return {static_cast<int>(-got), true, put.written};
    if (got == 0) return put;
    put.error = write_all(to_fd, chunk, static_cast<size_t>(got));
    if (put.error != 0) return put;
    put.written += got;
  }
}

// The result to standard output, or, where it cannot be read before any
// of it is out, the input instead; 0 or the error number.
int put_out(const FilterFiles& files, bool formatted) {
  if (!formatted) return files.input < 0 ? 0 : put_all(files.input, STANDARD_OUTPUT_FD).error;
  PutOutcome put = put_all(files.output, STANDARD_OUTPUT_FD);
  if (put.error != 0 && put.read_failed && put.written == 0) {
    put_all(files.input, STANDARD_OUTPUT_FD);
  }
  return put.error;
}

// The input that could not be held, to `to_fd` unchanged: the part held in
// `held_fd` (none for -1), then the `pending` bytes in hand, then the rest
// of standard input as it comes. What cannot be written is lost to the
// reader anyway; the run's outcome is already a failure.
void give_back(int held_fd, const char* pending, size_t pending_length, int to_fd) {
  if (held_fd >= 0 && put_all(held_fd, to_fd).error != 0) return;
  if (write_all(to_fd, pending, pending_length) != 0) return;
  put_all(STANDARD_INPUT_FD, to_fd, true);
}

}  // namespace

FileOutcome keep_standard_input(int& input_fd, int give_back_fd) {
  static char chunk[INPUT_CHUNK];
  int error = open_memory_file(input_fd);
  if (error != 0) {
    input_fd = -1;
    if (give_back_fd >= 0) give_back(-1, chunk, 0, give_back_fd);
    return {Failure::CANNOT_OPEN_TEMP, error};
  }
  for (;;) {
    int64_t got = read_tried(STANDARD_INPUT_FD, chunk, sizeof chunk, -1);
    if (got < 0) return {Failure::CANNOT_READ, static_cast<int>(-got)};
    if (got == 0) break;
    error = write_all(input_fd, chunk, static_cast<size_t>(got));
    if (error == 0) continue;
    if (give_back_fd >= 0) {
      give_back(input_fd, chunk, static_cast<size_t>(got), give_back_fd);
      close_file(input_fd);
      input_fd = -1;
    }
    return {Failure::CANNOT_WRITE_TEMP, error};
  }
  int rewound = rewind_file(input_fd);
  if (rewound != 0) return {Failure::CANNOT_READ, rewound};
  return {};
}

FileOutcome filter_standard_input(const RunOptions& options, const RunSettings& settings,
                                  BlockDiagnostics& diagnostics, TextWriter& screen) {
  FilterFiles files;
  FileOutcome outcome = format_input(files, options, settings, diagnostics, screen);
  // Whatever was read comes back unchanged where the text could not be
  // formatted.
  int error = put_out(files, outcome.failure == Failure::NONE);
  if (outcome.failure == Failure::NONE && error != 0) {
    outcome = {Failure::CANNOT_WRITE_OUTPUT, error};
  }
  if (files.input >= 0) close_file(files.input);
  if (files.output >= 0) close_file(files.output);
  return outcome;
}

}  // namespace marqueth
