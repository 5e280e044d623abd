/*
 * Checks the indentation, levels, counters and blank-line marks that the block rules give for
 * short dBase programs. Lines pass through apply_to, which makes the key from the text, so the
 * tests also depend on how make_line_key classifies a line. Most tests feed several lines to one
 * state, and each expected value then rests on the lines before it.
 */
#include "format/dbase/block_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "format/formatter_state.h"
#include "format/dbase/line_key.h"
#include "scan/load_slack.h"

namespace marqueth {
namespace {

// The text must fit in 256 bytes, as nothing here checks its length. Its line feed, where it has
// one, is counted in the length given to make_line_key.
BlockSpacing apply_to(const char* trimmed, FormatterState& state) {
  char line[256 + LOAD_SLACK] = {};  // with slack, as a line in the reader's buffer
  size_t length = std::strlen(trimmed);
  std::memcpy(line, trimmed, length);
  LineKey key;
  make_line_key(line, length, key);
  return apply_block_rule(key, state);
}

// line_indent is where the line itself stands and block_level_after is what the next line starts
// from. They differ on openers, on ELSE and on the middles of a DO CASE.
struct IndentRow {
  const char* trimmed;
  int64_t line_indent;
  int64_t block_level_after;
};

// Runs the lines in order from a fresh state and checks each line's
// indentation and the level it leaves.
void expect_indentation(const IndentRow* rows, size_t count, FormatterState& state) {
  for (size_t i = 0; i < count; ++i) {
    apply_to(rows[i].trimmed, state);
    // EXPECT lets the loop go on after a mismatch, so one wrong level can show up again in the
    // rows after it; the first line reported is the one to look at.
    EXPECT_EQ(state.line_indent, rows[i].line_indent)
        << "line " << i + 1 << ": " << rows[i].trimmed;
    EXPECT_EQ(state.block_level, rows[i].block_level_after)
        << "line " << i + 1 << ": " << rows[i].trimmed;
  }
}

// The steps are 3 columns. DO CASE leaves the level at 3 and its first CASE raises it to 6, so the
// single step taken back by ENDCASE returns to 3.
TEST(BlockRules, OpenersAndClosersStandAtTheSurroundingLevel) {
  const IndentRow rows[] = {
      {"IF A\n", 0, 3},      {"DO WHILE B\n", 3, 6}, {"X = 1\n", 6, 6},   {"ENDDO\n", 3, 3},
      {"ELSE\n", 0, 3},      {"DO CASE\n", 3, 3},    {"CASE C\n", 3, 6},  {"Y = 2\n", 6, 6},
      {"OTHERWISE\n", 3, 6}, {"Z = 3\n", 6, 6},      {"ENDCASE\n", 3, 3}, {"ENDIF\n", 0, 0},
  };
  FormatterState state{};
  expect_indentation(rows, sizeof rows / sizeof rows[0], state);
}

// Closers are counted whether or not they match an opener, hence three ENDDO against one DO WHILE.
// The DO WHILE followed by a tab and the shortened ENDI add to no counter, and TEXT has none.
TEST(BlockRules, CountersCountOpenersAndClosers) {
  const char* lines[] = {"IF A\n",   "IF B\n",  "ENDIF\n",       "DO WHILE C\n", "DO CASE\n",
                         "CASE D\n", "ELSE\n",  "ENDCASE\n",     "ENDCASE\n",    "ENDDO\n",
                         "ENDDO\n",  "ENDDO\n", "DO WHILE\tX\n", "ENDI\n",       "TEXT\n"};
  FormatterState state{};
  for (const char* line : lines) apply_to(line, state);
  const BlockCounters& counters = state.block_counters;
  EXPECT_EQ(counters.if_count, 2);
  EXPECT_EQ(counters.endif_count, 1);
  EXPECT_EQ(counters.do_while_count, 1);
  EXPECT_EQ(counters.enddo_count, 3);
  EXPECT_EQ(counters.do_case_count, 1);
  EXPECT_EQ(counters.endcase_count, 2);
}

// ENDIF takes 0 to -3 and stands there. The IF then stands at -3 and raises the level to 0, from
// which ELSE steps back to -3.
TEST(BlockRules, StrayEndifTakesTheLevelBelowZero) {
  const IndentRow rows[] = {
      {"ENDIF\n", -3, -3}, {"X = 1\n", -3, -3}, {"IF A\n", -3, 0},
      {"Y = 2\n", 0, 0},   {"ELSE\n", -3, 0},
  };
  FormatterState state{};
  expect_indentation(rows, sizeof rows / sizeof rows[0], state);
}

// Without a CASE nothing was raised after the IF, so ENDCASE takes back the step of the IF: 3
// becomes 0.
TEST(BlockRules, DoCaseDirectlyFollowedByEndcaseEndsBelowItsLevel) {
  const IndentRow rows[] = {
      {"IF A\n", 0, 3},
      {"DO CASE\n", 3, 3},
      {"ENDCASE\n", 0, 0},
  };
  FormatterState state{};
  expect_indentation(rows, sizeof rows / sizeof rows[0], state);
}

// There is one case_seen flag, not one per depth: after an inner ENDCASE it
// is still set, so the next outer CASE opens nothing.
TEST(BlockRules, CaseAfterNestedEndcaseStandsAtTheOuterDoCaseLevel) {
  // CASE C finds the flag set by CASE B and leaves the level at 3, so it stands at 0 and its
  // statement at 3.
  const IndentRow rows[] = {
      {"DO CASE\n", 0, 0}, {"CASE A\n", 0, 3}, {"DO CASE\n", 3, 3},
      {"CASE B\n", 3, 6},  {"X = 1\n", 6, 6},  {"ENDCASE\n", 3, 3},
      {"CASE C\n", 0, 3},  {"Y = 2\n", 3, 3},  {"ENDCASE\n", 0, 0},
  };
  FormatterState state{};
  expect_indentation(rows, sizeof rows / sizeof rows[0], state);
  EXPECT_EQ(state.case_seen, 1);
}

// DO CASE must clear the flag, or CASE A would leave the level at 6 and stand at 3.
TEST(BlockRules, CaseAfterDoCaseOpensOneLevel) {
  FormatterState state{};
  state.block_level = 6;
  state.case_seen = 1;  // left over from an earlier DO CASE
  apply_to("DO CASE\n", state);
  EXPECT_EQ(state.case_seen, 0);
  apply_to("CASE A\n", state);
  EXPECT_EQ(state.line_indent, 6);
  EXPECT_EQ(state.block_level, 9);
  apply_to("CASE B\n", state);
  EXPECT_EQ(state.line_indent, 6);
  EXPECT_EQ(state.block_level, 9);
}

// The rules do not look at in_text_block, so the prose line starting with if raises the level to
// 3, and ENDTEXT, which moves no level, stands there.
TEST(BlockRules, TextBlockLinesAreClassifiedLikeAnyOther) {
  const IndentRow rows[] = {
      {"TEXT\n", 0, 0},
      {"if you see this\n", 0, 3},
      {"hello\n", 3, 3},
      {"ENDTEXT\n", 3, 3},
  };
  FormatterState state{};
  expect_indentation(rows, sizeof rows / sizeof rows[0], state);
}

struct SpacingRow {
  const char* trimmed;
  bool before;
  bool after;
};

// Each row gets a fresh state, so no row depends on another.
TEST(BlockRules, SpacingMarksOpenersBeforeAndClosersAfter) {
  const SpacingRow rows[] = {
      {"IF A\n", true, false},    {"DO WHILE A\n", true, false}, {"DO CASE\n", true, false},
      {"CASE A\n", true, false},  {"OTHERWISE\n", true, false},  {"TEXT\n", true, false},
      {"ENDCASE\n", true, true},  {"ENDIF\n", false, true},      {"ENDDO\n", false, true},
      {"ENDTEXT\n", false, true}, {"ELSE\n", false, false},      {"@ 1,1 SAY 'A'\n", false, false},
      {"X = 1\n", false, false},  {"\n", false, false},
  };
  for (const SpacingRow& row : rows) {
    FormatterState state{};
    // The spacing does not depend on the level; 9 merely keeps closers and ELSE at 6, above zero.
    state.block_level = 9;
    BlockSpacing spacing = apply_to(row.trimmed, state);
    EXPECT_EQ(spacing.before, row.before) << row.trimmed;
    EXPECT_EQ(spacing.after, row.after) << row.trimmed;
  }
}

}  // namespace
}  // namespace marqueth
