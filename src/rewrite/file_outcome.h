// How the formatting of one file ended, as a value: the driver turns it
// into the message on standard output and the exit status. The table in
// file_outcome.cc gives each failure its message, whether the system's
// error number follows it, and whether "indent.xxx" is kept; it has one
// row for each kind, in the enum's order, and does not compile otherwise.
// text_outcome is the one mapping from how a text's formatting ended to how
// its file's run ends, for the in-place run, --check, --diff and the filter.
#pragma once

#include <cstdint>

#include "platform/system_error.h"
#include "run/format_text.h"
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
  SystemError error = {};  // of the failed call, where there was one
  // Not a failure: the source's new text is in place, but a directory that
  // holds it could not be synced (nothing when all was synced).
  SystemError directory_sync_error = {};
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

// How the run of a file whose text ended as `text` ends, in this order: a
// failed read of the source (a cut-short text is never used), a byte the
// reading lost, a failed write of the output; none of them: NONE.
FileOutcome text_outcome(const TextOutcome& text);

struct FailureRow {
  Failure failure;
  const char* message;
  bool shows_error_number;
  bool keeps_temp;  // "indent.xxx" stays: empty, or with the formatted text
};

const FailureRow& failure_row(Failure failure);

}  // namespace marqueth
