#include "app/file_outcome.h"

#include <gtest/gtest.h>

#include <string>

namespace marqueth {
namespace {

TEST(FailureTable, EveryFailureHasARowOfItsOwn) {
  const Failure failures[] = {
      Failure::SOURCE_IS_TEMP, Failure::CANNOT_OPEN_TEMP,  Failure::CANNOT_OPEN_SOURCE,
      Failure::CANNOT_READ,    Failure::CANNOT_WRITE_TEMP, Failure::CANNOT_REPLACE,
      Failure::FILE_CHANGED,
  };
  for (Failure failure : failures) {
    const FailureRow& row = failure_row(failure);
    EXPECT_EQ(row.failure, failure);
    EXPECT_FALSE(std::string(row.message).empty());
    EXPECT_EQ(std::string(row.message).back(), '\n');
  }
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
