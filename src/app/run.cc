#include "app/run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "app/command_line.h"
#include "app/command_line_notes.h"
#include "app/editorconfig_settings.h"
#include "app/exit_status.h"
#include "app/failure_report.h"
#include "app/style_options.h"
#include "app/usage.h"
#include "format/block_diagnostics.h"
#include "modes/check_diff.h"
#include "modes/filter.h"
#include "platform/directory_lock.h"
#include "platform/jobs.h"
#include "platform/platform.h"
#include "platform/process_setup.h"
#include "platform/source_file.h"
#include "platform/temp_file.h"
#include "report/block_report.h"
#include "rewrite/file_outcome.h"
#include "rewrite/format_file.h"
#include "run/file_style.h"
#include "run/text_run.h"
#include "textio/text_writer.h"

namespace marqueth {

namespace {

// What a run of the program works with, made once by run() with the C
// allocator (plain data, a few MiB, outside the stack): standard output and
// standard error, the block problems of the file at hand, and what every
// text is formatted in. Nothing of it is global, so that two runs in one
// process share nothing.
struct RunContext {
  TextWriter screen;
  TextWriter errors;
  BlockDiagnostics diagnostics;
  TextRun text;
  bool said_waiting;  // the lock's wait was told, once for the whole run
};

static_assert(std::is_trivial<RunContext>::value, "a RunContext is made zeroed by calloc");

bool is_standard_input(const char* file_name) {
  return std::string_view(file_name) == STANDARD_INPUT_ARGUMENT;
}

// Standard input has no file, and so no .editorconfig, unless
// --assume-filename names the file it stands for.
FileSettings settings_for_standard_input(const CommandLine& command_line) {
  return settings_for_file(command_line.options, command_line.settings,
                           command_line.assumed_file_name);
}

// Said once, however many times the lock is waited for.
void say_waiting(void* run) {
  RunContext& context = *static_cast<RunContext*>(run);
  if (context.said_waiting) return;
  context.said_waiting = true;
  put_text(context.errors, "Waiting for another run in this directory to finish ...\n");
  flush_writer(context.errors);
}

// What a file's run left for standard error: its block problems, at once,
// so that they stand beside the file's own output; none where the text was
// not read and formatted to its end, since they would be made up. Whether
// there were any.
bool show_problems_of(RunContext& context, const char* file_name, Failure failure) {
  flush_writer(context.screen);
  bool whole_text = failure != Failure::CANNOT_READ && failure != Failure::CANNOT_WRITE_TEMP &&
                    failure != Failure::CANNOT_FORMAT_WITHOUT_LOSS;
  if (whole_text) show_block_problems(context.diagnostics, file_name, context.errors);
  flush_writer(context.errors);
  return whole_text && context.diagnostics.problem_count > 0;
}

// The classic form: files and their switches, no long option (several
// files are each run as alone).
bool is_classic(const CommandLine& command_line) { return !command_line.long_options_given; }

// The status of a failure: the classic one, or the long-option modes' own.
int failure_status(bool classic) { return classic ? EXIT_FAILED : EXIT_NOT_FORMATTED; }

// The status a file's run adds: in the classic form only its failure, in
// the others its failure or else its block errors.
int status_of(const FileOutcome& outcome, bool block_errors, bool classic) {
  if (outcome.failure != Failure::NONE) return failure_status(classic);
  return block_errors && !classic ? EXIT_BLOCK_ERRORS : EXIT_OK;
}

// A file's failure in the classic run. Alone, the message is exactly the
// classic one. Among several files, the error number ends its line, so that
// the next file's banner starts a line of its own, and standard error names
// the file, since the message itself does not (a text that is not formatted
// for fear of loss is named there already, with its line).
void report_failure_among(RunContext& context, const char* file_name, const FileOutcome& outcome,
                          bool several) {
  report_failure(outcome, context.screen);
  if (several && failure_row(outcome.failure).shows_error_number) put_char(context.screen, '\n');
  flush_writer(context.screen);
  if (several && outcome.failure != Failure::CANNOT_FORMAT_WITHOUT_LOSS) {
    report_failure_of(file_name, outcome, context.errors);
  }
  report_lost_byte(file_name, outcome, context.errors);
}

// Among several files, the formatted text kept after "Cannot replace file !"
// would be removed by the next file's run, which makes "indent.xxx" anew: it
// gets a name of its own, which standard error gives. Where it cannot have
// one, no further file is formatted, so that the text stays where it is.
bool set_aside_kept_text(RunContext& context, const char* file_name) {
  char kept_name[KEPT_NAME_SIZE];
  SystemError error = set_aside_temp_file(kept_name);
  const char* kept_in = temp_file_name();
  // A job's own temporary file takes the classic name once the others
  // are done, where a run on each file in turn leaves the text.
  if (failed(error) && std::strcmp(kept_in, TEMP_FILE_NAME) != 0 && end_run_here() &&
      std::rename(kept_in, TEMP_FILE_NAME) == 0) {
    kept_in = TEMP_FILE_NAME;
  }
  report_kept_text(file_name, failed(error) ? kept_in : kept_name, error, context.errors);
  flush_writer(context.errors);
  return !failed(error);
}

// One file of the classic run; its exit status. `stop` is set where no
// further file may be formatted.
int format_one_in_place(RunContext& context, const CommandLine& command_line, const char* file_name,
                        const DirectoryLock& lock, bool& stop) {
  start_block_diagnostics(context.diagnostics);
  FileSettings chosen = settings_for_file(command_line.options, command_line.settings, file_name);
  FileOutcome outcome = format_file(file_name, chosen.options, chosen.settings, context.diagnostics,
                                    lock, context.screen);
  // The notes come after the summary, on a terminal too.
  flush_writer(context.screen);
  if (failed(outcome.directory_sync_error)) {
    report_unsynced_directory(file_name, outcome.directory_sync_error, context.errors);
  }
  if (outcome.other_names > 0) report_other_names(file_name, outcome.other_names, context.errors);
  flush_writer(context.errors);
  if (outcome.failure != Failure::NONE) {
    report_failure_among(context, file_name, outcome, command_line.files.several());
    if (file_name == command_line.files.first()) {
      note_option_taken_as_file(file_name, outcome, context.errors);
    }
  }
  bool block_errors = show_problems_of(context, file_name, outcome.failure);
  bool kept_text = outcome.failure == Failure::CANNOT_REPLACE;
  if (kept_text && command_line.files.several() && !set_aside_kept_text(context, file_name))
    stop = true;
  return status_of(outcome, block_errors, is_classic(command_line));
}

// The files of a run on several at once (jobs.h).
struct InPlaceJobs {
  RunContext* context;
  const CommandLine* command_line;
  const char** names;
  const DirectoryLock* lock;
};

void redirect_streams(void* jobs_context, int output_fd, int error_fd) {
  RunContext& context = *static_cast<InPlaceJobs*>(jobs_context)->context;
  open_writer(context.screen, output_fd);
  open_writer(context.errors, error_fd);
  set_line_end(context.errors, LINE_END_LF);
}

void run_one_job(void* jobs_context, int index, int& status, bool& stop) {
  auto& jobs = *static_cast<InPlaceJobs*>(jobs_context);
  RunContext& context = *jobs.context;
  status = format_one_in_place(context, *jobs.command_line, jobs.names[index], *jobs.lock, stop);
  flush_writer(context.screen);
  flush_writer(context.errors);
}

void streams_written(void* jobs_context, uint64_t& output_bytes, uint64_t& error_bytes) {
  const RunContext& context = *static_cast<InPlaceJobs*>(jobs_context)->context;
  output_bytes = context.screen.written;
  error_bytes = context.errors.written;
}

// The workers' output, shown by the parent after what it wrote itself.
void put_shown(void* jobs_context, bool to_errors, const char* bytes, size_t length) {
  RunContext& context = *static_cast<InPlaceJobs*>(jobs_context)->context;
  std::memcpy(reserve_text(to_errors ? context.errors : context.screen, length), bytes, length);
}

void flush_shown(void* jobs_context, bool to_errors) {
  RunContext& context = *static_cast<InPlaceJobs*>(jobs_context)->context;
  flush_writer(to_errors ? context.errors : context.screen);
}

// Whether the files may run at once on `jobs` workers with the output of
// a run on each in turn: not the screen mode, which draws on the terminal
// file by file; no file named twice (in turn, the second run finds the
// first one's text) and none named like the run's own files ("indent.xxx"
// ...) or that is one of them, which the workers make and remove.
bool may_run_at_once(const CommandLine& command_line, const char** names, int count, int jobs) {
  if (command_line.options.echo_to_screen != 0) return false;
  for (int index = 0; index < count; ++index) {
    const char* slash = std::strrchr(names[index], '/');
    const char* base = slash == nullptr ? names[index] : slash + 1;
    if (std::strncmp(base, "indent.", 7) == 0) return false;
  }
  return all_other_files(names, count, jobs < count ? jobs : count);
}

// Several files on as many jobs as asked for (one a processor by
// default), with the run's exit status; false where they are to run in
// turn instead.
bool format_at_once(RunContext& context, const CommandLine& command_line, const DirectoryLock& lock,
                    int& status) {
  if (!command_line.files.several()) return false;
  int jobs = command_line.jobs > 0 ? command_line.jobs : processor_count();
  if (jobs <= 1) return false;
  int count = 0;
  for (const char* file_name : command_line.files) {
    (void)file_name;
    ++count;
  }
  const char** names = static_cast<const char**>(std::malloc(sizeof(char*) * count));
  if (names == nullptr) return false;
  int index = 0;
  for (const char* file_name : command_line.files) names[index++] = file_name;
  bool ran = false;
  if (may_run_at_once(command_line, names, count, jobs)) {
    InPlaceJobs jobs_context{&context, &command_line, names, &lock};
    FileJobs file_jobs{count,           &jobs_context, redirect_streams, run_one_job,
                       streams_written, put_shown,     flush_shown};
    JobsOutcome outcome = run_jobs(file_jobs, jobs);
    ran = outcome.ran;
    status = outcome.status;
    if (outcome.any_failed) status = worse_status(status, failure_status(is_classic(command_line)));
  }
  std::free(names);
  return ran;
}

// The classic run, once for each file, under one lock.
int format_in_place(RunContext& context, const CommandLine& command_line) {
  DirectoryLock lock;
  SystemError error = take_directory_lock(lock, {say_waiting, &context});
  if (failed(error)) {
    report_failure({Failure::CANNOT_OPEN_TEMP, error}, context.screen);
    return failure_status(is_classic(command_line));
  }
  if (failed(lock.unlocked_error)) {
    report_unlocked(lock.unlocked_error, context.errors);
    flush_writer(context.errors);
  }
  int status = EXIT_OK;
  if (!format_at_once(context, command_line, lock, status)) {
    bool stop = false;
    for (const char* file_name : command_line.files) {
      status =
          worse_status(status, format_one_in_place(context, command_line, file_name, lock, stop));
      if (stop) break;
    }
  }
  release_directory_lock(lock);
  return status;
}

// --check and --diff: standard output lists the files that would change,
// or shows their diffs; failures go to standard error.
int check_files(RunContext& context, const CommandLine& command_line) {
  int status = EXIT_OK;
  for (const char* file_name : command_line.files) {
    start_block_diagnostics(context.diagnostics);
    bool from_input = is_standard_input(file_name);
    FileSettings chosen =
        from_input ? settings_for_standard_input(command_line)
                   : settings_for_file(command_line.options, command_line.settings, file_name);
    CheckOutcome checked =
        from_input ? check_standard_input(chosen.options, chosen.settings, command_line.diff,
                                          context.diagnostics, context.screen)
                   : check_file(file_name, chosen.options, chosen.settings, command_line.diff,
                                context.diagnostics, context.screen);
    if (checked.outcome.failure != Failure::NONE) {
      report_failure_of(file_name, checked.outcome, context.errors);
      report_lost_byte(file_name, checked.outcome, context.errors);
      if (file_name == command_line.files.first()) {
        note_option_taken_as_file(file_name, checked.outcome, context.errors);
      }
    }
    if (checked.changed) {
      if (command_line.check) status = worse_status(status, EXIT_FAILED);
      if (!command_line.diff) {
        put_text(context.screen, file_name);
        put_char(context.screen, '\n');
      }
    }
    bool block_errors = show_problems_of(context, file_name, checked.outcome.failure);
    status = worse_status(status, status_of(checked.outcome, block_errors, false));
  }
  // The list or the diff is the run's result: losing it is a failure.
  if (SystemError lost = flush_writer(context.screen); failed(lost)) {
    report_failure_of("marqueth", {Failure::CANNOT_WRITE_OUTPUT, lost}, context.errors);
    return EXIT_NOT_FORMATTED;
  }
  return status;
}

int filter(RunContext& context, const CommandLine& command_line) {
  start_block_diagnostics(context.diagnostics);
  FileSettings chosen = settings_for_standard_input(command_line);
  FileOutcome outcome =
      filter_standard_input(chosen.options, chosen.settings, context.diagnostics, context.screen);
  if (outcome.failure != Failure::NONE) {
    report_failure_of(STANDARD_INPUT_NAME, outcome, context.errors);
    report_lost_byte(STANDARD_INPUT_NAME, outcome, context.errors);
  }
  bool block_errors = show_problems_of(context, STANDARD_INPUT_NAME, outcome.failure);
  return status_of(outcome, block_errors, false);
}

// --lines: the formatted text has the source's lines one for one, so the
// switches that add, drop or show lines are left out (a note says so).
void only_line_ranges(CommandLine& command_line) {
  normalise_line_ranges(command_line.lines);
  RunOptions& options = command_line.options;
  options.line_ranges = &command_line.lines;
  options.drop_blank_lines = 0;
  options.add_block_spacing = 0;
  options.echo_to_screen = 0;
  options.number_lines = 0;
}

// The .editorconfig section of the file `file_name`: its name as given, as
// a glob of the .editorconfig beside the directory the run is in, its
// glob's own bytes escaped with "\\" so that it matches that name alone.
void put_section_header(const char* file_name, TextWriter& out) {
  if (std::strncmp(file_name, "./", 2) == 0) file_name += 2;
  put_char(out, '[');
  for (const char* c = file_name; *c != 0; ++c) {
    if (std::strchr("*?[]{}\\!#;", *c) != nullptr) put_char(out, '\\');
    put_char(out, *c);
  }
  put_text(out, "]\n");
}

// The style that `options` and the text on `fd` give, as options after the
// file's name or as its .editorconfig section (`as_keys`).
void show_style_of(RunContext& context, const char* file_name, const RunOptions& options, int fd,
                   bool as_keys) {
  if (as_keys) {
    put_section_header(file_name, context.screen);
  } else {
    put_text(context.screen, file_name);
    put_char(context.screen, ':');
  }
  // The dBase dialect reads no .editorconfig: its section is empty.
  if (options.dialect != DIALECT_HARBOUR) {
    if (!as_keys) put_text(context.screen, " --dialect=dbase\n");
    return;
  }
  HouseStyle doubts{};
  HouseStyle style = style_in_use(options_with_file_style(context.text, options, fd, &doubts));
  if (as_keys) {
    put_style_keys(style, context.screen);
  } else {
    put_char(context.screen, ' ');
    put_style_options(style, context.screen);
    put_char(context.screen, '\n');
  }
  // The aspects read on little evidence (a file that mixes styles, or
  // shows an aspect on one line) go to standard error, apart from the
  // options that a script takes.
  if (!same_styles(doubts, HouseStyle{})) {
    put_text(context.errors, file_name);
    put_text(context.errors, ": mixed, read on little evidence: ");
    put_style_options(style, context.errors, &doubts);
    put_char(context.errors, '\n');
  }
}

// --show-style: for each file, the house style a run would format it in;
// nothing is written.
int show_styles(RunContext& context, const CommandLine& command_line) {
  bool any_failed = false;
  bool as_keys = command_line.show_style_as_editorconfig;
  bool first = true;
  // The sections stand apart by a blank line.
  auto separate = [&] {
    if (as_keys && !first) put_char(context.screen, '\n');
    first = false;
  };
  for (const char* file_name : command_line.files) {
    if (is_standard_input(file_name)) {
      int input_fd = -1;
      FileOutcome kept = keep_standard_input(input_fd);
      if (kept.failure == Failure::NONE) {
        separate();
        show_style_of(context, file_name, settings_for_standard_input(command_line).options,
                      input_fd, as_keys);
      } else {
        report_failure_of(file_name, kept, context.errors);
        any_failed = true;
      }
      if (input_fd >= 0) close_file(input_fd);
      continue;
    }
    SourceFile source;
    SystemError error = open_source(file_name, source);
    if (!failed(error)) {
      separate();
      show_style_of(context, file_name, options_for_file(command_line.options, file_name),
                    source.fd, as_keys);
    } else {
      report_failure_of(file_name, {Failure::CANNOT_OPEN_SOURCE, error}, context.errors);
      any_failed = true;
    }
    close_source(source);
  }
  if (SystemError lost = flush_writer(context.screen); failed(lost)) {
    report_failure_of("marqueth", {Failure::CANNOT_WRITE_OUTPUT, lost}, context.errors);
    return EXIT_FAILED;
  }
  return any_failed ? EXIT_FAILED : EXIT_OK;
}

int run_checked(RunContext& context, int argument_count, const char* const* arguments) {
  CommandLine command_line;
  CommandLineResult read = read_command_line(argument_count, arguments, command_line);
  if (read.error != COMMAND_LINE_OK) {
    report_command_line_error(read, context.errors);
    return EXIT_BAD_OPTION;
  }
  command_line.settings.text_run = &context.text;
  // Help and version are texts for a Unix terminal: LF line ends.
  if (command_line.help || command_line.version) {
    set_line_end(context.screen, LINE_END_LF);
    if (command_line.help) {
      show_help(context.screen);
    } else {
      show_version(context.screen);
    }
    return EXIT_OK;
  }
  bool results_only = command_line.check || command_line.diff || command_line.show_style;
  if (command_line.files.empty()) {
    put_text(results_only ? context.errors : context.screen, "No filename entered !\n");
    // Named by a long option, the run is told apart from a failed one.
    return command_line.long_options_given ? EXIT_BAD_OPTION : EXIT_FAILED;
  }
  show_command_line_notes(command_line, context.errors);
  flush_writer(context.errors);
  if (command_line.lines.count > 0) only_line_ranges(command_line);
  if (results_only) {
    // File names and diffs are read by scripts and by patch: LF.
    set_line_end(context.screen, LINE_END_LF);
    if (command_line.show_style) return show_styles(context, command_line);
    return check_files(context, command_line);
  }
  if (is_standard_input(command_line.files.first())) return filter(context, command_line);
  return format_in_place(context, command_line);
}

}  // namespace

int run(int argument_count, const char* const* arguments) {
  if (!prepare_process()) return EXIT_FAILED;
  auto* context = static_cast<RunContext*>(std::calloc(1, sizeof(RunContext)));
  if (context == nullptr) return EXIT_FAILED;
  open_writer(context->screen, STANDARD_OUTPUT_FD);
  open_writer(context->errors, STANDARD_ERROR_FD);
  set_line_end(context->errors, LINE_END_LF);
  arguments = program_arguments(argument_count, arguments);
  int status = run_checked(*context, argument_count, arguments);
  close_text_run(context->text);
  flush_writer(context->screen);
  flush_writer(context->errors);
  std::free(context);
  return status;
}

}  // namespace marqueth
