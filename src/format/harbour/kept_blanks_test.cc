// Which statements take back their neighbour's blanks in a file that keeps
// its lines' columns.
#include "format/harbour/kept_blanks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace marqueth {
namespace {

TEST(KeptBlanks, OnlyAStatementWithNoneLosesANeighboursLedByATab) {
  struct Row {
    const char* own;
    const char* before;
    bool lost;
  } const rows[] = {
      {"", "\t  ", true}, {"", "\t", true},          {"", "   ", false},    {"", " \t", false},
      {"", "", false},    {"\t\t  ", "\t  ", false}, {"  ", "\t  ", false}, {"\t ", "\t  ", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(lost_neighbour_blanks(std::strlen(row.own), row.before, std::strlen(row.before)),
              row.lost)
        << "own '" << row.own << "' before '" << row.before << "'";
  }
}

}  // namespace
}  // namespace marqueth
