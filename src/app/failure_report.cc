/*
 * Composes the messages of a run on whichever writer the caller passes. The two reporters of a
 * failure look up its row in the failure table, which supplies the wording and decides whether the
 * error number follows. The others put fixed wording around names, counts and error texts. No
 * state is kept between calls, and nothing here flushes the writer.
 */
#include "app/failure_report.h"

#include <cstring>

#include "platform/platform.h"

namespace marqueth {

void report_failure(const FileOutcome& outcome, TextWriter& screen) {
  const FailureRow& row = failure_row(outcome.failure);
  put_text(screen, row.message);
  // The table's messages carry their own line end, so the number begins the next line.
  if (row.shows_error_number) put_number(screen, outcome.error.code, 0);
}

void report_failure_of(const char* file_name, const FileOutcome& outcome, TextWriter& errors) {
  const FailureRow& row = failure_row(outcome.failure);
  put_text(errors, file_name);
  put_text(errors, ": ");
  // The message without its line end.
  size_t length = std::strlen(row.message);
  // Dropping the line end keeps the error number on the same line: the 19 characters of "Cannot
  // read file !\n" become 18, and error 5 gives "NAME: Cannot read file ! 5". The length test
  // comes first because the message of Failure::NONE is empty and has no last character to look
  // at.
  if (length > 0 && row.message[length - 1] == '\n') --length;
  put_text(errors, row.message, length);
  if (row.shows_error_number) {
    put_char(errors, ' ');
    put_number(errors, outcome.error.code, 0);
  }
  put_char(errors, '\n');
}

void report_lost_byte(const char* file_name, const FileOutcome& outcome, TextWriter& errors) {
  if (outcome.failure != Failure::CANNOT_FORMAT_WITHOUT_LOSS) return;
  put_text(errors, file_name);
  put_char(errors, ':');
  put_number(errors, static_cast<int64_t>(outcome.lossy.line), 0);
  put_text(errors, ": ");
  put_text(errors, lossy_byte_text(outcome.lossy.kind));
  put_char(errors, '\n');
}

void report_unsynced_directory(const char* source_name, const SystemError& error,
                               TextWriter& errors) {
  put_text(errors, "marqueth: ");
  put_text(errors, source_name);
  put_text(errors, ": the directory was not synced: ");
  put_text(errors, error_text(error.code));
  put_char(errors, '\n');
}

void report_unlocked(const SystemError& error, TextWriter& errors) {
  put_text(errors, "marqueth: no lock on the current directory (");
  put_text(errors, error_text(error.code));
  put_text(errors, "): runs here must not overlap\n");
}

void report_kept_text(const char* source_name, const char* kept_name, const SystemError& error,
                      TextWriter& errors) {
  put_text(errors, source_name);
  put_text(errors, ": the formatted text is kept in ");
  put_text(errors, kept_name);
  if (failed(error)) {
    put_text(errors, " (it could not have a name of its own: ");
    put_text(errors, error_text(error.code));
    put_text(errors, "); no further file is formatted");
  }
  put_char(errors, '\n');
}

void report_other_names(const char* source_name, int64_t count, TextWriter& errors) {
  put_text(errors, "marqueth: ");
  put_text(errors, source_name);
  put_text(errors, ": ");
  put_number(errors, count, 0);
  // The verb changes with the noun, so the whole ending is chosen and not just a plural "s".
  put_text(errors, count == 1 ? " other name of the file (a hard link) keeps the old text\n"
                              : " other names of the file (hard links) keep the old text\n");
}

}  // namespace marqueth
