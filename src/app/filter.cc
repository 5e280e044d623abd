#include "app/filter.h"

#include "app/format_text.h"
#include "app/memory_text.h"
#include "app/platform.h"

namespace marqueth {

namespace {

struct FilterFiles {
  int input = -1;
  int output = -1;
};

// Standard input kept in `files.input`, then formatted into `files.output`.
FileOutcome format_input(FilterFiles& files, const RunOptions& options, const RunSettings& settings,
                         BlockDiagnostics& diagnostics, TextWriter& screen) {
  FileOutcome kept = keep_standard_input(files.input);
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

}  // namespace

FileOutcome keep_standard_input(int& input_fd) {
  int error = open_memory_file(input_fd);
  if (error != 0) {
    input_fd = -1;
    return {Failure::CANNOT_OPEN_TEMP, error};
  }
  CopyOutcome kept = copy_all(STANDARD_INPUT_FD, input_fd);
  if (kept.read_error != 0) return {Failure::CANNOT_READ, kept.read_error};
  if (kept.write_error != 0) return {Failure::CANNOT_WRITE_TEMP, kept.write_error};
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
