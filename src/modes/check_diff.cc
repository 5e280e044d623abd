#include "modes/check_diff.h"

#include <cerrno>
#include <cstdlib>

#include "modes/comparing_output.h"
#include "modes/filter.h"
#include "modes/formatted_diff.h"
#include "platform/jobs.h"
#include "platform/memory_text.h"
#include "platform/platform.h"
#include "platform/source_file.h"
#include "run/format_text.h"

namespace marqueth {

namespace {

// The texts a check keeps in memory files: the formatted text and, for a
// diff, the line map of its formatting.
struct MemoryTexts {
  int formatted_fd = -1;
  int map_fd = -1;
};

void close_memory_texts(MemoryTexts& memory) {
  if (memory.formatted_fd >= 0) close_file(memory.formatted_fd);
  if (memory.map_fd >= 0) close_file(memory.map_fd);
}

FileOutcome open_memory_texts(bool with_map, MemoryTexts& memory) {
  SystemError error = open_memory_file(memory.formatted_fd);
  if (failed(error)) return {Failure::CANNOT_OPEN_TEMP, error};
  if (!with_map) return {};
  error = open_memory_file(memory.map_fd);
  if (failed(error)) return {Failure::CANNOT_OPEN_TEMP, error};
  return {};
}

// The reader and writer threads of a run in place help a text formatted
// into memory too where processors are left for them beside the diff's
// first pass and the helpers that write its lines (measured, 20 MiB with
// every line changed: 6% faster on 15 processors, 2% on 8, 5% slower on 4).
constexpr int LEAST_PROCESSORS_FOR_THREADS = 8;

// The text of `source_fd` formatted into memory, with its line map where
// there is a map file.
FileOutcome format_into_memory(int source_fd, const RunOptions& options,
                               const RunSettings& settings, BlockDiagnostics& diagnostics,
                               TextWriter& out, const MemoryTexts& memory) {
  FormatterState state{};
  state.diagnostics = &diagnostics;
  TextWriter* map = nullptr;
  if (memory.map_fd >= 0) {
    map = static_cast<TextWriter*>(std::malloc(sizeof(TextWriter)));
    if (map == nullptr) return {Failure::CANNOT_OPEN_TEMP, {Operation::OPEN, ENOMEM}};
    open_writer(*map, memory.map_fd);
    set_line_end(*map, LINE_END_LF);
  }
  bool threads = processor_count() >= LEAST_PROCESSORS_FOR_THREADS;
  TextOutcome text = format_text(*settings.text_run, source_fd, memory.formatted_fd,
                                 chosen_line_end(settings.eol, source_fd),
                                 without_screen_output(options), state, out, threads, map);
  // The map is a second output of the text: a failed write of it is the
  // text's, after any of the text itself.
  if (map != nullptr) {
    SystemError map_error = flush_writer(*map);
    std::free(map);
    if (!failed(text.write_error)) text.write_error = map_error;
  }
  return text_outcome(text);
}

// A text below this size is measured once it is formatted: the first pass
// follows the formatted text and the line map as they reach their memory
// files, a writer's buffer at a time, and for a smaller text its thread,
// made and joined, gains no more than it costs (measured, every line
// changed: 2 and 4 MiB even, just under 8 MiB 12% faster).
constexpr uint64_t MEASURED_WHILE_FORMATTED_LEAST = 4 * 1024 * 1024;

// The diff's first pass may follow the formatting where the formatted text
// and the line map are only ever added to: not in the harbour dialect,
// which may empty them to format the text again in the style it shows, nor
// with --lines, which writes the formatted text after the whole text.
bool measures_while_formatting(const RunOptions& options, uint64_t text_size) {
  return options.dialect != DIALECT_HARBOUR && options.line_ranges == nullptr &&
         text_size >= MEASURED_WHILE_FORMATTED_LEAST;
}

// `diff`, where not nullptr, is the diff begun while the text was formatted.
FileOutcome print_diff(int source_fd, const timespec& time, const MemoryTexts& memory,
                       FormattedDiff* diff, const char* name, TextWriter& out, bool& changed) {
  timespec now = current_time();
  SystemError error = diff != nullptr
                          ? finish_formatted_diff(diff, name, time, now, out, changed)
                          : write_formatted_diff({source_fd, memory.formatted_fd, memory.map_fd},
                                                 name, time, now, out, changed);
  if (failed(error)) return {Failure::CANNOT_READ, error};
  // The diff is the result: a write that failed is the file's failure,
  // and the next file's diff is tried afresh.
  error = flush_writer(out);
  if (failed(error)) {
    forget_failure(out);
    return {Failure::CANNOT_WRITE_OUTPUT, error};
  }
  return {};
}

// --check alone: the formatted text compared with the file as it is made,
// and kept nowhere.
CheckOutcome compare_formatted(int source_fd, const RunOptions& options,
                               const RunSettings& settings, BlockDiagnostics& diagnostics,
                               TextWriter& out) {
  auto* comparing = static_cast<ComparingOutput*>(std::malloc(sizeof(ComparingOutput)));
  if (comparing == nullptr) return {{Failure::CANNOT_OPEN_TEMP, {Operation::OPEN, ENOMEM}}, false};
  open_comparing_output(*comparing, source_fd);
  FormatterState state{};
  state.diagnostics = &diagnostics;
  TextOutcome text =
      format_text(*settings.text_run, source_fd, -1, chosen_line_end(settings.eol, source_fd),
                  without_screen_output(options), state, out, false, nullptr, &comparing->behind);
  CheckOutcome checked{text_outcome(text), false};
  if (checked.outcome.failure == Failure::NONE) {
    bool same = true;
    SystemError error = compared_same(*comparing, text.written, same);
    if (failed(error)) checked.outcome = {Failure::CANNOT_READ, error};
    checked.changed = !failed(error) && !same;
  }
  std::free(comparing);
  return checked;
}

// The check of a text of `text_size` bytes open on `source_fd`, named
// `name` and last changed at `time` in the diff's header.
CheckOutcome check_open_text(int source_fd, uint64_t text_size, const char* name,
                             const timespec& time, const RunOptions& options,
                             const RunSettings& settings, bool show_diff,
                             BlockDiagnostics& diagnostics, TextWriter& out) {
  if (!show_diff) return compare_formatted(source_fd, options, settings, diagnostics, out);
  MemoryTexts memory;
  CheckOutcome checked{open_memory_texts(show_diff, memory), false};
  FormattedDiff* diff = nullptr;
  // Where it cannot be begun now, the diff is made once the text is formatted.
  if (checked.outcome.failure == Failure::NONE && measures_while_formatting(options, text_size) &&
      failed(start_formatted_diff({source_fd, memory.formatted_fd, memory.map_fd}, diff))) {
    diff = nullptr;
  }
  if (checked.outcome.failure == Failure::NONE) {
    checked.outcome = format_into_memory(source_fd, options, settings, diagnostics, out, memory);
  }
  // The diff says whether the texts differ: it has a hunk where they do.
  if (checked.outcome.failure == Failure::NONE) {
    checked.outcome = print_diff(source_fd, time, memory, diff, name, out, checked.changed);
  } else if (diff != nullptr) {
    abandon_formatted_diff(diff);
  }
  close_memory_texts(memory);
  return checked;
}

}  // namespace

CheckOutcome check_file(const char* source_name, const RunOptions& options,
                        const RunSettings& settings, bool show_diff, BlockDiagnostics& diagnostics,
                        TextWriter& out) {
  SourceFile source;
  SystemError error = open_source(source_name, source);
  if (failed(error)) {
    close_source(source);
    return {{Failure::CANNOT_OPEN_SOURCE, error}, false};
  }
  uint64_t size = source.status.st_size > 0 ? static_cast<uint64_t>(source.status.st_size) : 0;
  CheckOutcome checked =
      check_open_text(source.fd, size, source_name, modification_time(source.status), options,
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
    timespec now = current_time();
    uint64_t size = 0;  // unknown: measured once formatted
    if (show_diff && failed(memory_file_size(input_fd, size))) size = 0;
    checked = check_open_text(input_fd, size, STANDARD_INPUT_ARGUMENT, now, options, settings,
                              show_diff, diagnostics, out);
  }
  if (input_fd >= 0) close_file(input_fd);
  return checked;
}

}  // namespace marqueth
