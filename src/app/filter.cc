#include "app/filter.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "app/format_text.h"
#include "app/memory_text.h"
#include "app/platform.h"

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
  TextOutcome text =
      format_text(files.input, files.output, chosen_line_end(settings.eol, files.input),
                  without_screen_output(options), state, screen);
  if (text.read_error != 0) return {Failure::CANNOT_READ, text.read_error};
  if (text.lossy.kind != NOTHING_LOST) return lossy_outcome(text.lossy);
  if (text.write_error != 0) return {Failure::CANNOT_WRITE_TEMP, text.write_error};
  return {};
}

// The whole of `fd` to standard output.
int put_out(int fd) {
  if (fd < 0) return 0;
  int error = rewind_file(fd);
  if (error != 0) return error;
  CopyOutcome copy = copy_all(fd, STANDARD_OUTPUT_FD);
  return copy.read_error != 0 ? copy.read_error : copy.write_error;
}

// Up to `size` bytes of `fd`: how many (0 at its end), or minus the error
// number.
int64_t read_some(int fd, char* buffer, size_t size) {
  for (;;) {
    ssize_t got = read(fd, buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -io_error_number(errno);
  }
}

// The input that could not be held, to `to_fd` unchanged: the part held in
// `held_fd` (none for -1), then the `pending` bytes in hand, then the rest
// of standard input as it comes. What cannot be written is lost to the
// reader anyway; the run's outcome is already a failure.
void give_back(int held_fd, const char* pending, size_t pending_length, int to_fd) {
  if (held_fd >= 0 && (rewind_file(held_fd) != 0 || copy_all(held_fd, to_fd).write_error != 0)) {
    return;
  }
  if (write_all(to_fd, pending, pending_length) != 0) return;
  copy_all(STANDARD_INPUT_FD, to_fd);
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
    int64_t got = read_some(STANDARD_INPUT_FD, chunk, sizeof chunk);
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
  int error = put_out(outcome.failure == Failure::NONE ? files.output : files.input);
  if (outcome.failure == Failure::NONE && error != 0) {
    outcome = {Failure::CANNOT_WRITE_OUTPUT, error};
  }
  if (files.input >= 0) close_file(files.input);
  if (files.output >= 0) close_file(files.output);
  return outcome;
}

}  // namespace marqueth
