#include "app/run.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/directory_lock.h"
#include "app/file_outcome.h"
#include "app/format_file.h"
#include "app/options.h"
#include "app/process_setup.h"
#include "textio/text_writer.h"

namespace marqueth {

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;

// Standard output, for the whole run, outside the stack.
TextWriter screen;

void report_failure(const FileOutcome& outcome) {
  const FailureRow& row = failure_row(outcome.failure);
  put_text(screen, row.message);
  if (row.shows_error_number) put_number(screen, outcome.error, 0);
}

// On standard error: the text is in place, but may not survive a power cut.
void report_unsynced_directory(const char* source_name, int error) {
  dprintf(STDERR_FILENO, "marqueth: %s: the directory was not synced: %s\n", source_name,
          std::strerror(error));
}

// On standard error, before anything else is written.
void report_unlocked(int error) {
  dprintf(STDERR_FILENO,
          "marqueth: no lock on the current directory (%s): runs here must not overlap\n",
          std::strerror(error));
}

int run_checked(int argument_count, const char* const* arguments) {
  if (argument_count < 2) {
    put_text(screen, "No filename entered !\n");
    return EXIT_FAILED;
  }
  DirectoryLock lock;
  int error = take_directory_lock(lock);
  if (error != 0) {
    report_failure({Failure::CANNOT_OPEN_TEMP, error});
    return EXIT_FAILED;
  }
  if (lock.unlocked_error != 0) report_unlocked(lock.unlocked_error);
  RunOptions options = read_switches(argument_count, arguments);
  FileOutcome outcome = format_file(arguments[1], options, lock, screen);
  if (outcome.directory_sync_error != 0) {
    flush_writer(screen);  // the note comes after the summary, on a terminal too
    report_unsynced_directory(arguments[1], outcome.directory_sync_error);
  }
  release_directory_lock(lock);
  if (outcome.failure == Failure::NONE) return EXIT_OK;
  report_failure(outcome);
  return EXIT_FAILED;
}

}  // namespace

int run(int argument_count, const char* const* arguments) {
  if (!prepare_process()) return EXIT_FAILED;
  open_writer(screen, STDOUT_FILENO);
  int status = run_checked(argument_count, arguments);
  flush_writer(screen);
  return status;
}

}  // namespace marqueth
