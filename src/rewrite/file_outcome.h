// How the formatting of one file ended, as a value: the driver turns it
// into the message on standard output and the exit status. The table in
// file_outcome.cc gives each failure its message, whether the system's
// error number follows it, and whether "indent.xxx" is kept; it has one
// row for each kind, in the enum's order, and does not compile otherwise.
#pragma once

#include <cstdint>

#include "textio/line_reader.h"

namespace marqueth {

enum class Failure {
  NONE,
  SOURCE_IS_TEMP,
  CANNOT_OPEN_TEMP,
  CANNOT_OPEN_SOURCE,
  CANNOT_READ,
  CANNOT_WRITE_TEMP,
  CANNOT_REPLACE,
  FILE_CHANGED,
  CANNOT_WRITE_OUTPUT,  // the filter's standard output
  CANNOT_FORMAT_WITHOUT_LOSS,
  KINDS,  // not a failure: how many kinds there are (keep it last)
};

struct FileOutcome {
  Failure failure = Failure::NONE;
  int error = 0;  // the errno of the failed call, where there was one
  // Not a failure: the source's new text is in place, but a directory that
  // holds it could not be synced (an errno value, 0 when all was synced).
  int directory_sync_error = 0;
  // Not a failure either: the other names the source had (hard links),
  // which still hold the old text, since the new text is a new file.
  int64_t other_names = 0;
  // CANNOT_FORMAT_WITHOUT_LOSS: the first byte the reading would lose.
  LossyByte lossy = {};
};

// The outcome of a text whose reading lost `lossy`, or none.
inline FileOutcome lossy_outcome(const LossyByte& lossy) {
  FileOutcome outcome;
  if (lossy.kind == NOTHING_LOST) return outcome;
  outcome.failure = Failure::CANNOT_FORMAT_WITHOUT_LOSS;
  outcome.lossy = lossy;
  return outcome;
}

struct FailureRow {
  Failure failure;
  const char* message;
  bool shows_error_number;
  bool keeps_temp;  // "indent.xxx" stays: empty, or with the formatted text
};

const FailureRow& failure_row(Failure failure);

}  // namespace marqueth
