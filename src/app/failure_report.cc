#include "app/failure_report.h"

#include <cstring>

namespace marqueth {

void report_failure(const FileOutcome& outcome, TextWriter& screen) {
  const FailureRow& row = failure_row(outcome.failure);
  put_text(screen, row.message);
  if (row.shows_error_number) put_number(screen, outcome.error, 0);
}

void report_failure_of(const char* file_name, const FileOutcome& outcome, TextWriter& errors) {
  const FailureRow& row = failure_row(outcome.failure);
  put_text(errors, file_name);
  put_text(errors, ": ");
  // The message without its line end.
  size_t length = std::strlen(row.message);
  if (length > 0 && row.message[length - 1] == '\n') --length;
  put_text(errors, row.message, length);
  if (row.shows_error_number) {
    put_char(errors, ' ');
    put_number(errors, outcome.error, 0);
  }
  put_char(errors, '\n');
}

}  // namespace marqueth
