/*
 * Checks the parsing of a range, the merging, the limit on how many are held, and the walk, each
 * on its own data.
 */
#include "run/line_ranges.h"

#include <gtest/gtest.h>

namespace marqueth {
namespace {

TEST(LineRanges, ReadsFromAndToAndRefusesTheRest) {
  LineRange range{};
  EXPECT_TRUE(read_line_range("3:7", range));
  EXPECT_EQ(range.first, 3u);
  EXPECT_EQ(range.last, 7u);
  EXPECT_TRUE(read_line_range("5:5", range));
  for (const char* bad : {"", "3", "3:", ":7", "0:2", "7:3", "a:b", "3:7x", "-1:2", "3:+7",
                          "99999999999999999999:99999999999999999999", "1:2:3"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(read_line_range(bad, range));
  }
}

TEST(LineRanges, OverlappingAndTouchingRangesBecomeOne) {
  static LineRanges lines{};
  // Given out of order, so the merge depends on the sort: 1-2 and 3-4 only touch, 10-12 and 11-20
  // overlap, and 30 stands alone.
  for (LineRange range : {LineRange{10, 12}, {1, 2}, {3, 4}, {11, 20}, {30, 30}}) {
    ASSERT_TRUE(add_line_range(lines, range));
  }
  normalise_line_ranges(lines);
  ASSERT_EQ(lines.count, 3u);
  EXPECT_EQ(lines.ranges[0].first, 1u);
  EXPECT_EQ(lines.ranges[0].last, 4u);
  EXPECT_EQ(lines.ranges[1].first, 10u);
  EXPECT_EQ(lines.ranges[1].last, 20u);
  EXPECT_EQ(lines.ranges[2].first, 30u);
}

TEST(LineRanges, NoMoreThanTheMostAreHeld) {
  static LineRanges lines{};
  for (size_t index = 0; index < MOST_LINE_RANGES; ++index) {
    // One-line ranges at 1, 3, 5 and so on fill the array to its last place.
    ASSERT_TRUE(add_line_range(lines, {2 * index + 1, 2 * index + 1}));
  }
  EXPECT_FALSE(add_line_range(lines, {1, 1}));
  EXPECT_EQ(lines.count, MOST_LINE_RANGES);
}

TEST(LineRanges, AWalkFindsEachLineInItsRange) {
  static LineRanges lines{};
  ASSERT_TRUE(add_line_range(lines, {2, 3}));
  ASSERT_TRUE(add_line_range(lines, {6, 6}));
  // The ranges are added sorted and apart, so the walk can start without normalising them.
  LineRangeWalk walk{&lines, 0};
  std::string seen;
  for (uint64_t number = 1; number <= 8; ++number) seen += in_line_ranges(walk, number) ? 'x' : '.';
  EXPECT_EQ(seen, ".xx..x..");
}

}  // namespace
}  // namespace marqueth
