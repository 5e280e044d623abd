#include "format/leading_blanks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace marqueth {
namespace {

int64_t columns_of(const char* blanks, int64_t tab_width) {
  return blank_columns(blanks, std::strlen(blanks), tab_width);
}

// A tab takes up only what is left to the next stop: at width 4, two spaces, a tab and a space
// reach columns 2, 4 and 5.
TEST(LeadingBlanks, ATabMovesToTheNextTabStop) {
  const struct {
    const char* blanks;
    int64_t tab_width;
    int64_t column;
  } rows[] = {
      {"", 8, 0},      {"   ", 8, 3},       {"\t", 8, 8},          {"\t\t", 8, 16},
      {"   \t", 8, 8}, {"       \t", 8, 8}, {"        \t", 8, 16}, {"\t   ", 8, 11},
      {"\t", 4, 4},    {"  \t ", 4, 5},     {"\t\t  ", 3, 8},      {"\t", 1, 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(columns_of(row.blanks, row.tab_width), row.column)
        << '"' << row.blanks << "\" at " << row.tab_width;
  }
}

TEST(LeadingBlanks, CountsTheSpacesAndTabsThatStartALine) {
  EXPECT_EQ(count_leading_blanks(" \t x := 1", 9), 3u);
  EXPECT_EQ(count_leading_blanks("x", 1), 0u);
  EXPECT_EQ(count_leading_blanks("\t\t", 2), 2u);
}

TEST(LeadingBlanks, AColumnInTabsIsWholeTabsThenSpaces) {
  const struct {
    int64_t column;
    int64_t tab_width;
    bool with_tabs;
    int64_t tabs;
    int64_t spaces;
  } rows[] = {
      {0, 8, true, 0, 0},   {8, 8, true, 1, 0},    {19, 8, true, 2, 3},   {7, 8, true, 0, 7},
      {12, 4, true, 3, 0},  {13, 4, true, 3, 1},   {19, 8, false, 0, 19}, {-3, 8, true, 0, 0},
      {-3, 8, false, 0, 0}, {240, 8, true, 30, 0},
  };
  for (const auto& row : rows) {
    Indentation indentation = indentation_of(row.column, row.tab_width, row.with_tabs);
    EXPECT_EQ(indentation.tabs, row.tabs) << row.column << " at " << row.tab_width;
    EXPECT_EQ(indentation.spaces, row.spaces) << row.column << " at " << row.tab_width;
    // A column below 0 is written as no blanks at all, which measures as 0, so the way back cannot
    // be checked for it.
    if (row.column > 0) {
      EXPECT_EQ(indentation_columns(indentation, row.tab_width), row.column);
    }
  }
}

TEST(LeadingBlanks, AMovedLineKeepsTheSpacesAfterItsTabs) {
  const struct {
    const char* blanks;
    int64_t shift;
    int64_t tab_width;
    bool with_tabs;
    int64_t tabs;
    int64_t spaces;
  } rows[] = {
      // Whole tabs: tabs gained or lost, the aligning spaces kept, even
      // where they are more than a tab's width.
      {"\t   ", 8, 8, true, 2, 3},
      {"\t\t      ", -8, 8, true, 1, 6},
      {"\t          ", 8, 8, true, 2, 10},
      {"      ", 16, 8, true, 2, 6},
      {"\t\t", 4, 4, true, 3, 0},
      // Below column 0 in tabs, or a tab after a space: written at the column.
      {"\t  ", -16, 8, true, 0, 0},
      {"  \t  ", 8, 8, true, 2, 2},
      // Not whole tabs, or in spaces: the new column.
      {"\t   ", 3, 8, true, 1, 6},
      {"\t   ", 8, 8, false, 0, 19},
      {"   ", -3, 8, false, 0, 0},
  };
  for (const auto& row : rows) {
    // The first line moves as far, from a tab stop.
    Indentation indentation =
        shifted_indentation(row.blanks, std::strlen(row.blanks), row.shift,
                            row.shift / row.tab_width, row.tab_width, row.with_tabs);
    EXPECT_EQ(indentation.tabs, row.tabs) << '"' << row.blanks << "\" by " << row.shift;
    EXPECT_EQ(indentation.spaces, row.spaces) << '"' << row.blanks << "\" by " << row.shift;
  }
}

TEST(LeadingBlanks, AMovedLineInTabsAloneGainsTheTabsItsStatementGains) {
  const struct {
    const char* blanks;
    int64_t shift;
    int64_t tabs_gained;
    int64_t tabs;
    int64_t spaces;
  } rows[] = {
      // The first line from tab and 2 spaces to a tab: no tab gained.
      {"\t\t\t\t", -2, 0, 4, 0},
      // From 3 spaces to a tab; from 2 tabs and 5 spaces to a tab.
      {"\t", 5, 1, 2, 0},
      {"\t\t\t", -13, -1, 2, 0},
      // Fewer tabs than it loses: written at the column.
      {"\t", -13, -2, 0, 0},
      // Spaces after the tabs line something up: the new column.
      {"\t  ", -2, 0, 1, 0},
  };
  for (const auto& row : rows) {
    Indentation indentation = shifted_indentation(row.blanks, std::strlen(row.blanks), row.shift,
                                                  row.tabs_gained, DEFAULT_TAB_WIDTH, true);
    EXPECT_EQ(indentation.tabs, row.tabs) << '"' << row.blanks << "\" by " << row.shift;
    EXPECT_EQ(indentation.spaces, row.spaces) << '"' << row.blanks << "\" by " << row.shift;
  }
  Indentation in_spaces = shifted_indentation("\t", 1, -2, 0, DEFAULT_TAB_WIDTH, false);
  EXPECT_EQ(in_spaces.tabs, 0);
  EXPECT_EQ(in_spaces.spaces, 6);
}

// The lines with LOCAL a and b are tab-led, those with c and d space-led, the last by its first
// blank although a tab follows. The line at column 0, the empty one and the one of blanks alone
// count for neither, which leaves two against two.
TEST(LeadingBlanks, TheTallyCountsIndentedLinesByTheirFirstBlank) {
  BlankTally tally{};
  const char* lines[] = {"FUNCTION f()", "\tLOCAL a", "\t  b", "   c", "", " \t ", "  \td"};
  for (const char* line : lines) tally_leading_blanks(tally, line, std::strlen(line));
  EXPECT_EQ(tally.tab_led, 2);
  EXPECT_EQ(tally.space_led, 2);
  EXPECT_FALSE(tally_says_tabs(tally));  // an even split keeps spaces
  // A third tab-led line makes it 3 to 2, the smallest majority.
  tally_leading_blanks(tally, "\tx", 2);
  EXPECT_TRUE(tally_says_tabs(tally));
  EXPECT_FALSE(tally_says_tabs(BlankTally{}));
}

}  // namespace
}  // namespace marqueth
