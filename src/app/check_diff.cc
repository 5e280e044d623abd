/*
 * Formats a text into a memory file and compares the two, which tells whether formatting would
 * change it, and prints a diff on request. The entry points for a named file and for standard
 * input differ in where the descriptor and the time come from; after that they share one routine.
 * A step runs when the steps before it succeeded, and the source stays open throughout, since
 * formatting, comparison and diff all read it.
 */
#include "app/check_diff.h"

#include "app/diff_helper.h"
#include "app/filter.h"
#include "app/format_text.h"
#include "app/memory_text.h"
#include "app/platform.h"
#include "app/source_file.h"

namespace marqueth {

namespace {

// The text of `source_fd` formatted into the new memory file `memory_fd`.
FileOutcome format_into_memory(int source_fd, const RunOptions& options,
                               const RunSettings& settings, BlockDiagnostics& diagnostics,
                               TextWriter& out, int& memory_fd) {
  int error = open_memory_file(memory_fd);
  if (error != 0) {
    // The caller closes a descriptor of 0 or above, so -1 keeps it from closing one that was not
    // opened.
    memory_fd = -1;
    return {Failure::CANNOT_OPEN_TEMP, error};
  }
  FormatterState state{};
  state.diagnostics = &diagnostics;
  TextOutcome text = format_text(source_fd, memory_fd, chosen_line_end(settings.eol, source_fd),
                                 without_screen_output(options), state, out);
  // The order decides which failure is reported when several hold: reading, then lost text, then
  // writing. The memory file stays open on these returns, and the caller closes it.
  if (text.read_error != 0) return {Failure::CANNOT_READ, text.read_error};
  if (text.lossy.kind != NOTHING_LOST) return lossy_outcome(text.lossy);
  if (text.write_error != 0) return {Failure::CANNOT_WRITE_TEMP, text.write_error};
  return {};
}

FileOutcome print_diff(int source_fd, const timespec& time, int memory_fd, const char* name,
                       TextWriter& out) {
  // The helper writes to standard output itself, after what is there.
  if (!flush_writer(out)) return {Failure::CANNOT_WRITE_OUTPUT, out.error};
  timespec now = current_time();
  DiffOutcome diff = show_diff(source_fd, time, memory_fd, now, name);
  // The same `error` field serves two failures, so `helper_ran` must be tested first to tell which
  // one it belongs to.
  if (!diff.helper_ran) return {Failure::CANNOT_RUN_DIFF_HELPER, diff.error};
  if (diff.error != 0) return {Failure::CANNOT_WRITE_OUTPUT, diff.error};
  return {};
}

// The check of a text open on `source_fd`, named `name` and last changed
// at `time` in the diff's header.
CheckOutcome check_open_text(int source_fd, const char* name, const timespec& time,
                             const RunOptions& options, const RunSettings& settings, bool show_diff,
                             BlockDiagnostics& diagnostics, TextWriter& out) {
  int memory_fd = -1;
  CheckOutcome checked{
      format_into_memory(source_fd, options, settings, diagnostics, out, memory_fd), false};
  bool same = true;
  if (checked.outcome.failure == Failure::NONE) {
    int error = compare_contents(source_fd, memory_fd, same);
    if (error != 0) checked.outcome = {Failure::CANNOT_READ, error};
  }
  if (checked.outcome.failure == Failure::NONE && !same) {
    // Set before the diff is printed, so a text that differs counts as changed even when printing
    // fails.
    checked.changed = true;
    if (show_diff) checked.outcome = print_diff(source_fd, time, memory_fd, name, out);
  }
  // No path returns before this point, so the memory file is closed after a failure too.
  if (memory_fd >= 0) close_file(memory_fd);
  return checked;
}

}  // namespace

CheckOutcome check_file(const char* source_name, const RunOptions& options,
                        const RunSettings& settings, bool show_diff, BlockDiagnostics& diagnostics,
                        TextWriter& out) {
  SourceFile source;
  int error = open_source(source_name, source);
  if (error != 0) {
    close_source(source);
    return {{Failure::CANNOT_OPEN_SOURCE, error}, false};
  }
  CheckOutcome checked = check_open_text(source.fd, source_name, modification_time(source.status),
                                         options, settings, show_diff, diagnostics, out);
  close_source(source);
  return checked;
}

CheckOutcome check_standard_input(const RunOptions& options, const RunSettings& settings,
                                  bool show_diff, BlockDiagnostics& diagnostics, TextWriter& out) {
  int input_fd = -1;
  // The text is read more than once, which a pipe does not allow, so the work is done on the
  // descriptor obtained here.
  FileOutcome kept = keep_standard_input(input_fd);
  CheckOutcome checked{kept, false};
  if (kept.failure == Failure::NONE) {
    timespec now = current_time();
    checked = check_open_text(input_fd, STANDARD_INPUT_ARGUMENT, now, options, settings, show_diff,
                              diagnostics, out);
  }
  if (input_fd >= 0) close_file(input_fd);
  return checked;
}

}  // namespace marqueth
