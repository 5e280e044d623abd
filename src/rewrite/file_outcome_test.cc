#include "rewrite/file_outcome.h"

#include <gtest/gtest.h>

#include <string>

namespace marqueth {
namespace {

// Every row, as a literal: its message, whether the error number follows
// it and whether "indent.xxx" stays. (A kind without a row does not build.)
TEST(FailureTable, EveryFailureHasARowOfItsOwn) {
  const FailureRow expected[] = {
      {Failure::SOURCE_IS_TEMP, "Source file is the temp file !\n", false, true},
      {Failure::CANNOT_OPEN_TEMP, "Cannot open temp file !\n", true, false},
      {Failure::CANNOT_OPEN_SOURCE, "Cannot open file !\n", true, true},
      {Failure::CANNOT_READ, "Cannot read file !\n", true, false},
      {Failure::CANNOT_WRITE_TEMP, "Cannot write temp file !\n", true, false},
      {Failure::CANNOT_REPLACE, "Cannot replace file !\n", true, true},
      {Failure::FILE_CHANGED, "File changed while formatting !\n", false, false},
      {Failure::CANNOT_WRITE_OUTPUT, "Cannot write standard output !\n", true, false},
      {Failure::CANNOT_FORMAT_WITHOUT_LOSS, "Cannot format without loss !\n", false, false},
  };
  ASSERT_EQ(sizeof expected / sizeof expected[0], static_cast<size_t>(Failure::KINDS) - 1);
  for (const FailureRow& want : expected) {
    const FailureRow& row = failure_row(want.failure);
    SCOPED_TRACE(want.message);
    EXPECT_EQ(row.failure, want.failure);
    EXPECT_STREQ(row.message, want.message);
    EXPECT_EQ(row.shows_error_number, want.shows_error_number);
    EXPECT_EQ(row.keeps_temp, want.keeps_temp);
  }
  EXPECT_STREQ(failure_row(Failure::NONE).message, "");
}

// What stays of "indent.xxx": the empty file after a source that cannot be
// opened and the formatted text after a failed replace; never a cut-short
// or unwanted text.
TEST(FailureTable, TempFileIsKeptOnlyWhereItHoldsNothingOrTheWholeText) {
  EXPECT_TRUE(failure_row(Failure::CANNOT_OPEN_SOURCE).keeps_temp);
  EXPECT_TRUE(failure_row(Failure::CANNOT_REPLACE).keeps_temp);
  EXPECT_FALSE(failure_row(Failure::CANNOT_READ).keeps_temp);
  EXPECT_FALSE(failure_row(Failure::CANNOT_WRITE_TEMP).keeps_temp);
  EXPECT_FALSE(failure_row(Failure::FILE_CHANGED).keeps_temp);
  EXPECT_FALSE(failure_row(Failure::NONE).keeps_temp);
}

}  // namespace
}  // namespace marqueth
