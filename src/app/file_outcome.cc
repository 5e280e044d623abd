#include "app/file_outcome.h"

namespace marqueth {

namespace {

constexpr FailureRow FAILURE_TABLE[] = {
    {Failure::NONE, "", false, false},
    {Failure::SOURCE_IS_TEMP, "Source file is the temp file !\n", false, true},
    {Failure::CANNOT_OPEN_TEMP, "Cannot open temp file !\n", true, false},
    // The empty "indent.xxx" stays, as it always has after this failure.
    {Failure::CANNOT_OPEN_SOURCE, "Cannot open file !\n", true, true},
    // A cut-short text never takes the source's place.
    {Failure::CANNOT_READ, "Cannot read file !\n", true, false},
    {Failure::CANNOT_WRITE_TEMP, "Cannot write temp file !\n", true, false},
    // The formatted text is kept for the user.
    {Failure::CANNOT_REPLACE, "Cannot replace file !\n", true, true},
    // Someone saved the source while it was formatted: their text stays.
    {Failure::FILE_CHANGED, "File changed while formatting !\n", false, false},
    {Failure::CANNOT_WRITE_OUTPUT, "Cannot write standard output !\n", true, false},
    // A text the reading could not take whole is never written back.
    {Failure::CANNOT_FORMAT_WITHOUT_LOSS, "Cannot format without loss !\n", false, false},
};

}  // namespace

const FailureRow& failure_row(Failure failure) {
  for (const FailureRow& row : FAILURE_TABLE) {
    if (row.failure == failure) return row;
  }
  return FAILURE_TABLE[0];
}

}  // namespace marqueth
