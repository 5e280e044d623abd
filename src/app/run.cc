#include "app/run.h"

#include <unistd.h>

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
  RunOptions options = read_switches(argument_count, arguments);
  FileOutcome outcome = format_file(arguments[1], options, screen);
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
