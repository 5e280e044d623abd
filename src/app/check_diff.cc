#include "app/check_diff.h"

#include <time.h>
#include <unistd.h>

#include <string>

#include "app/filter.h"
#include "app/format_text.h"
#include "app/memory_text.h"
#include "app/source_file.h"
#include "report/unified_diff.h"

namespace marqueth {

namespace {

// A header line's text as diff writes it: the name, a tab and the time,
// local, to the nanosecond, with the zone's offset.
std::string diff_header(const char* name, const timespec& time) {
  struct tm local;
  localtime_r(&time.tv_sec, &local);
  char seconds[32];
  char zone[8];
  char nanoseconds[16];
  strftime(seconds, sizeof seconds, "%Y-%m-%d %H:%M:%S", &local);
  strftime(zone, sizeof zone, "%z", &local);
  snprintf(nanoseconds, sizeof nanoseconds, ".%09ld ", static_cast<long>(time.tv_nsec));
  return std::string(name) + "\t" + seconds + nanoseconds + zone;
}

struct Texts {
  std::string source;
  std::string formatted;
};

FileOutcome format_into_memory(int source_fd, const RunOptions& options,
                               const RunSettings& settings, BlockDiagnostics& diagnostics,
                               TextWriter& out, Texts& texts) {
  int memory_fd = -1;
  int error = open_memory_file(memory_fd);
  if (error != 0) return {Failure::CANNOT_OPEN_TEMP, error};
  FormatterState state{};
  state.diagnostics = &diagnostics;
  TextOutcome text = format_text(source_fd, memory_fd, chosen_line_end(settings.eol, source_fd),
                                 without_screen_output(options), state, out);
  FileOutcome outcome;
  if (text.read_error != 0) {
    outcome = {Failure::CANNOT_READ, text.read_error};
  } else if (text.lossy.kind != NOTHING_LOST) {
    outcome = lossy_outcome(text.lossy);
  } else if (text.write_error != 0) {
    outcome = {Failure::CANNOT_WRITE_TEMP, text.write_error};
  } else if ((error = read_all(source_fd, texts.source)) != 0) {
    outcome = {Failure::CANNOT_READ, error};
  } else if ((error = read_all(memory_fd, texts.formatted)) != 0) {
    outcome = {Failure::CANNOT_WRITE_TEMP, error};
  }
  close(memory_fd);
  return outcome;
}

// The check of a text open on `source_fd`, named `name` and last changed
// at `time` in the diff's header.
CheckOutcome check_open_text(int source_fd, const char* name, const timespec& time,
                             const RunOptions& options, const RunSettings& settings, bool show_diff,
                             BlockDiagnostics& diagnostics, TextWriter& out) {
  Texts texts;
  FileOutcome outcome = format_into_memory(source_fd, options, settings, diagnostics, out, texts);
  if (outcome.failure != Failure::NONE) return {outcome, false};
  bool changed = texts.source != texts.formatted;
  if (changed && show_diff) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    write_unified_diff(texts.source, texts.formatted, diff_header(name, time),
                       diff_header(name, now), out);
  }
  return {outcome, changed};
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
  CheckOutcome checked = check_open_text(source.fd, source_name, source.status.st_mtim, options,
                                         settings, show_diff, diagnostics, out);
  close_source(source);
  return checked;
}

CheckOutcome check_standard_input(const RunOptions& options, const RunSettings& settings,
                                  bool show_diff, BlockDiagnostics& diagnostics, TextWriter& out) {
  int input_fd = -1;
  FileOutcome kept = keep_standard_input(input_fd);
  CheckOutcome checked{kept, false};
  if (kept.failure == Failure::NONE) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    checked = check_open_text(input_fd, STANDARD_INPUT_ARGUMENT, now, options, settings, show_diff,
                              diagnostics, out);
  }
  if (input_fd >= 0) close(input_fd);
  return checked;
}

}  // namespace marqueth
