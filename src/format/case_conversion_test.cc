#include "format/case_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scan/byte_scan.h"

namespace marqueth {
namespace {

struct CaseRow {
  const char* line;  // a trimmed line without its line feed
  int to_upper;
  int to_lower;
  int in_text_block;
  const char* expected;
};

// Converted one character at a time, and as one run the way lines are
// written: both must give `expected` and leave the same TEXT state.
TEST(CaseConversion, OneCharacterAtATimeAndOneRunAgree) {
  const CaseRow rows[] = {
      {"store 'abc' to x", 1, 0, 0, "STORE 'ABC' TO X"},
      {"x = 'abc'", 1, 0, 0, "X = 'abc'"},
      {"X = 'ABC'", 0, 1, 0, "x = 'ABC'"},
      {"@ 1,2 SAY 'Name'", 0, 1, 0, "@ 1,2 SAY 'Name'"},
      {"@1,2 SAY", 0, 1, 0, "@1,2 say"},
      {"endtext", 1, 0, 1, "ENDTEXT"},
      {"hello", 1, 0, 1, "hello"},
      {"Mixed Case", 1, 1, 0, "mixed case"},
      {"caf\xC9 \xE9t\xE9", 1, 0, 0, "CAF\xC9 \xE9T\xE9"},  // only a to z change
      {"unchanged = 1", 0, 0, 0, "unchanged = 1"},
  };
  for (const CaseRow& row : rows) {
    size_t length = std::strlen(row.line);
    LineKey key = make_line_key(row.line, length);
    RunOptions options{};
    options.to_upper = row.to_upper;
    options.to_lower = row.to_lower;

    FormatterState by_char{};
    by_char.in_text_block = row.in_text_block;
    std::string one_at_a_time;
    for (size_t i = 0; i < length; ++i) {
      one_at_a_time += convert_char(row.line[i], key, options, by_char);
    }

    FormatterState by_run{};
    by_run.in_text_block = row.in_text_block;
    char run[64 + LOAD_SLACK] = {};
    std::memcpy(run, row.line, length);
    change_case(run, convertible_prefix(run, length, key, options, by_run), options);

    EXPECT_EQ(one_at_a_time, row.expected) << row.line;
    EXPECT_EQ(std::string(run, length), row.expected) << row.line;
    EXPECT_EQ(by_char.in_text_block, by_run.in_text_block) << row.line;
  }
}

}  // namespace
}  // namespace marqueth
