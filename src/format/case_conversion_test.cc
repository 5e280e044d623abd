#include "format/case_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scan/load_slack.h"

namespace marqueth {
namespace {

struct CaseRow {
  const char* line;  // a trimmed line without its line feed
  int to_upper;
  int to_lower;
  int in_text_block;
  const char* expected;
  int in_text_block_after;
};

// Each line converted as the formatter does it: the key, the state before
// the line, the characters in a copy with slack, the state after the line.
TEST(CaseConversion, ConvertsWhatTheSwitchesAndTheLineAllow) {
  const CaseRow rows[] = {
      {"store 'abc' to x", 1, 0, 0, "STORE 'ABC' TO X", 0},
      {"x = 'abc'", 1, 0, 0, "X = 'abc'", 0},
      {"X = 'ABC'", 0, 1, 0, "x = 'ABC'", 0},
      {"@ 1,2 SAY 'Name'", 0, 1, 0, "@ 1,2 SAY 'Name'", 0},
      {"@1,2 SAY", 0, 1, 0, "@1,2 say", 0},
      {"endtext", 1, 0, 1, "ENDTEXT", 0},
      {"hello", 1, 0, 1, "hello", 1},
      {"text", 1, 0, 0, "TEXT", 1},
      {"Mixed Case", 1, 1, 0, "mixed case", 0},
      {"caf\xC9 \xE9t\xE9", 1, 0, 0, "CAF\xC9 \xE9T\xE9", 0},  // only a to z change
      {"unchanged = 1", 0, 0, 0, "unchanged = 1", 0},
  };
  for (const CaseRow& row : rows) {
    size_t length = std::strlen(row.line);
    char text[64 + LOAD_SLACK] = {};
    std::memcpy(text, row.line, length);
    LineKey key;
    make_line_key(text, length, key);
    RunOptions options{};
    options.to_upper = row.to_upper;
    options.to_lower = row.to_lower;
    FormatterState state{};
    state.in_text_block = row.in_text_block;
    before_line(key, state);
    convert_case(text, length, key, options, state);
    after_line(key, state);
    EXPECT_EQ(std::string(text, length), row.expected) << row.line;
    EXPECT_EQ(state.in_text_block, row.in_text_block_after) << row.line;
  }
}

// The characters of a line may come in several runs (a long line's
// pieces): the equals sign of an earlier run ends the conversion of later
// ones.
TEST(CaseConversion, EqualsSignInAnEarlierRunEndsTheConversion) {
  char text[16 + LOAD_SLACK] = "x = a";
  LineKey key;
  make_line_key(text, 5, key);
  RunOptions options{};
  options.to_upper = 1;
  FormatterState state{};
  before_line(key, state);
  convert_case(text, 5, key, options, state);
  char later[16 + LOAD_SLACK] = "bcd";
  convert_case(later, 3, key, options, state);
  EXPECT_EQ(std::string(text, 5), "X = a");
  EXPECT_EQ(std::string(later, 3), "bcd");
}

}  // namespace
}  // namespace marqueth
