#include "rewrite/format_file.h"

#include "format/formatter_state.h"
#include "platform/durable_sync.h"
#include "platform/interrupt.h"
#include "platform/jobs.h"
#include "platform/platform.h"
#include "platform/replace.h"
#include "platform/replacement_policy.h"
#include "platform/source_file.h"
#include "platform/temp_alias.h"
#include "platform/temp_file.h"
#include "report/presentation.h"
#include "run/format_text.h"

namespace marqueth {

namespace {

struct FileRun {
  const char* source_name;
  const RunOptions& options;
  const RunSettings& settings;
  BlockDiagnostics& diagnostics;
  TextWriter& screen;
  TempFile temp;
  SourceFile source;
};

FileOutcome write_formatted_text(FileRun& run) {
  if (!run.settings.quiet) show_start(run.options, run.source_name, run.screen);
  FormatterState state{};
  state.diagnostics = &run.diagnostics;
  TextOutcome text =
      run.settings.eol == EOL_DERIVED
          ? format_text_in_derived_line_end(*run.settings.text_run, run.source.fd, run.temp.fd,
                                            run.options, state, run.screen, true)
          : format_text(*run.settings.text_run, run.source.fd, run.temp.fd,
                        chosen_line_end(run.settings.eol, run.source.fd), run.options, state,
                        run.screen, true);
  // A text that could not be written whole was not read whole either: its
  // counts would be those of a part, and their error lines made up.
  if (!run.settings.quiet) {
    if (!failed(text.write_error)) {
      show_summary(run.options, state, run.source_name, run.screen);
    } else {
      show_no_summary(run.screen);
    }
  }
  FileOutcome outcome = text_outcome(text);
  if (outcome.failure != Failure::NONE) return outcome;
  SystemError error = sync_and_close(run.temp.fd);
  if (failed(error)) return {Failure::CANNOT_WRITE_TEMP, error};
  return {};
}

// Makes "indent.xxx", named for clean-up before it exists, so that no
// signal can come between its making and its clean-up. Most often no file
// bears the name: it is made at once, the signals held back until it is
// named. Where a file does, that file may be the source under another name,
// which making the file anew would destroy: then `source_is_temp` is set and
// nothing is touched, or the name's file is removed and the file made.
SystemError make_temp_file_for(FileRun& run, bool& source_is_temp) {
  source_is_temp = false;
  SignalMask saved;
  block_interrupt_signals(saved);
  arm_interrupt_cleanup(temp_file_name());
  bool name_taken = false;
  SystemError error = create_fresh_temp_file(run.temp, name_taken);
  if (name_taken) disarm_interrupt_cleanup();
  restore_signals(saved);
  if (!name_taken) return error;
  if (is_temp_file(run.source_name)) {
    source_is_temp = true;
    return {};
  }
  arm_interrupt_cleanup(temp_file_name());
  return create_temp_file(run.temp);
}

FileOutcome run_steps(FileRun& run, const SystemError& temp_made) {
  if (failed(temp_made)) return {Failure::CANNOT_OPEN_TEMP, temp_made};
  SystemError error = open_source(run.source_name, run.source);
  if (failed(error)) return {Failure::CANNOT_OPEN_SOURCE, error};
  // A source that opens as the file just made is a name that held nothing
  // before ("indent.xxx" itself, or a dangling link to it).
  if (run.source.status.st_dev == run.temp.device && run.source.status.st_ino == run.temp.inode) {
    return {Failure::CANNOT_OPEN_SOURCE, {Operation::OPEN, NO_SUCH_FILE_ERROR}};
  }
  error = give_source_access(run.temp.fd, run.source.status);
  if (failed(error)) return {Failure::CANNOT_OPEN_TEMP, error};
  FileOutcome written = write_formatted_text(run);
  if (written.failure != Failure::NONE) return written;
  // Among files formatted at once, the run may have ended at a file
  // before this one; then this one is left as it is.
  if (!wait_for_replace_turn()) return {Failure::FILE_CHANGED};
  if (!caller_may_write(run.source.target_name, run.source.status)) {
    return {Failure::CANNOT_REPLACE, {Operation::RENAME, ACCESS_DENIED_ERROR}};
  }
  release_source_for_replace(run.source);
  ReplaceOutcome replaced = replace_source(run.temp, run.source.target_name, run.source.status);
  switch (replaced.result) {
    case ReplaceResult::REPLACED:
      end_replace_turn();
      return {};
    case ReplaceResult::SOURCE_CHANGED:
      end_replace_turn();
      return {Failure::FILE_CHANGED};
    case ReplaceResult::FAILED:
      break;
  }
  return {Failure::CANNOT_REPLACE, replaced.error};
}

// After the rename: the directory that now holds the new text, and the
// current directory, where "indent.xxx" was, if that is another one.
SystemError sync_directories(const FileRun& run, const DirectoryLock& lock) {
  // The lock's descriptor is the current directory, open already.
  if (lock.fd >= 0 && !lock.on_lock_file) {
    return sync_directory_of_and_current(run.source.target_name, run.source.fd, lock.fd);
  }
  bool here = in_current_directory(run.source.target_name);
  SystemError error = sync_directory_of(run.source.target_name, run.source.fd);
  if (here) return error;
  SystemError current_error = sync_directory_of(temp_file_name(), lock.fd);
  return failed(error) ? error : current_error;
}

}  // namespace

FileOutcome format_file(const char* source_name, const RunOptions& options,
                        const RunSettings& settings, BlockDiagnostics& diagnostics,
                        const DirectoryLock& lock, TextWriter& screen) {
  // The lock file is as much the run's own as "indent.xxx".
  if (lock.on_lock_file && is_file_open_on(source_name, lock.fd)) {
    return {Failure::SOURCE_IS_TEMP};
  }
  // Under the lock, any "indent.xxx" here that is not the source is ours
  // to remove.
  FileRun run{source_name, options, settings, diagnostics, screen, TempFile{}, SourceFile{}};
  bool source_is_temp = false;
  SystemError temp_made = make_temp_file_for(run, source_is_temp);
  if (source_is_temp) return {Failure::SOURCE_IS_TEMP};
  FileOutcome outcome = run_steps(run, temp_made);
  // The one clean-up of "indent.xxx", whichever step ended the run.
  if (failure_row(outcome.failure).keeps_temp) {
    keep_temp_file(run.temp);
  } else {
    remove_temp_file(run.temp);
  }
  if (outcome.failure == Failure::NONE) {
    outcome.directory_sync_error = sync_directories(run, lock);
    if (run.source.status.st_nlink > 1) outcome.other_names = run.source.status.st_nlink - 1;
  }
  close_source(run.source);
  disarm_interrupt_cleanup();
  return outcome;
}

}  // namespace marqueth
