#include "rewrite/file_outcome.h"

#include <cstddef>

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

constexpr size_t FAILURE_KINDS = static_cast<size_t>(Failure::KINDS);
static_assert(sizeof FAILURE_TABLE / sizeof FAILURE_TABLE[0] == FAILURE_KINDS,
              "every kind of failure needs its row in FAILURE_TABLE");

// Row i is the row of kind i, and every failure has a message that ends
// its line: a row left out or put out of order stops the build.
constexpr bool rows_in_order() {
  for (size_t index = 0; index < FAILURE_KINDS; ++index) {
    const FailureRow& row = FAILURE_TABLE[index];
    if (static_cast<size_t>(row.failure) != index) return false;
    if (index == 0) continue;
    size_t length = 0;
    while (row.message[length] != 0) ++length;
    if (length == 0 || row.message[length - 1] != '\n') return false;
  }
  return true;
}
static_assert(rows_in_order(), "FAILURE_TABLE must hold the kinds in order, each with a message");

}  // namespace

FileOutcome text_outcome(const TextOutcome& text) {
  if (failed(text.read_error)) return {Failure::CANNOT_READ, text.read_error};
  if (text.lossy.kind != NOTHING_LOST) return lossy_outcome(text.lossy);
  if (failed(text.write_error)) return {Failure::CANNOT_WRITE_TEMP, text.write_error};
  return {};
}

const FailureRow& failure_row(Failure failure) {
  size_t index = static_cast<size_t>(failure);
  return FAILURE_TABLE[index < FAILURE_KINDS ? index : 0];
}

}  // namespace marqueth
