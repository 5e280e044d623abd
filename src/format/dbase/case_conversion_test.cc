#include "format/dbase/case_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
      {"store 'abc' to x", 1, 0, 0, "STORE 'abc' TO X", 0},
      {"seek \"Smith\" + name", 1, 0, 0, "SEEK \"Smith\" + NAME", 0},
      {"seek [Smith] + name", 1, 0, 0, "SEEK [Smith] + NAME", 0},
      {"? [it's] + 'a\"b' + x", 1, 0, 0, "? [it's] + 'a\"b' + X", 0},
      {"? 'it''s' + x", 1, 0, 0, "? 'it''s' + X", 0},
      {"? \"open to the end", 1, 0, 0, "? \"open to the end", 0},
      {"replace x with \"a=b\", y", 1, 0, 0, "REPLACE X WITH \"a=b\", y", 0},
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
    convert_case(text, text, length, key, options, state);
    after_line(key, state);
    EXPECT_EQ(std::string(text, length), row.expected) << row.line;
    EXPECT_EQ(state.in_text_block, row.in_text_block_after) << row.line;
  }
}

// Lines under -C whose characters come in several runs (as a long line's
// pieces do), each line's key taken from its first run; the runs come back
// converted, joined by "|", one string a line.
std::vector<std::string> convert_runs(const std::vector<std::vector<std::string>>& lines) {
  RunOptions options{};
  options.to_upper = 1;
  FormatterState state{};
  std::vector<std::string> converted;
  for (const std::vector<std::string>& runs : lines) {
    LineKey key;
    std::string joined;
    for (size_t i = 0; i < runs.size(); ++i) {
      char text[64 + LOAD_SLACK] = {};
      std::memcpy(text, runs[i].data(), runs[i].size());
      if (i == 0) {
        make_line_key(text, runs[i].size(), key);
        before_line(key, state);
      }
      convert_case(text, text, runs[i].size(), key, options, state);
      joined += (i == 0 ? "" : "|") + std::string(text, runs[i].size());
    }
    converted.push_back(joined);
  }
  return converted;
}

// The equals sign of an earlier run ends the conversion of later ones, a
// string goes on into them, and every string ends with its line.
TEST(CaseConversion, StatesGoOnAcrossTheRunsOfALine) {
  EXPECT_EQ(convert_runs({{"x = a", "bcd"}}), std::vector<std::string>{"X = a|bcd"});
  EXPECT_EQ(convert_runs({{"? 'ab", "cd' ef"}, {"'x"}, {"y"}}),
            (std::vector<std::string>{"? 'ab|cd' EF", "'x", "Y"}));
}

// The byte behind a run (in the slack, or a long line's next character) is
// read with it but is none of its characters: a quote there opens no
// string, an equals sign ends nothing, a closing quote closes nothing.
TEST(CaseConversion, TheByteBehindARunCountsForNothing) {
  struct Row {
    const char* first;
    char behind;
    const char* second;
    const char* expected;
  };
  const Row rows[] = {
      {"do ", '"', "while x", "DO |WHILE X"},
      {"store ", '=', "a to b", "STORE |A TO B"},
      {"? 'ab", '\'', "cd' + x", "? 'ab|cd' + X"},
      {"? [ab", '=', "cd] + x", "? [ab|cd] + X"},
  };
  for (const Row& row : rows) {
    RunOptions options{};
    options.to_upper = 1;
    FormatterState state{};
    size_t length = std::strlen(row.first);
    char first[64 + LOAD_SLACK] = {};
    std::memcpy(first, row.first, length);
    first[length] = row.behind;
    LineKey key;
    make_line_key(first, length, key);
    before_line(key, state);
    convert_case(first, first, length, key, options, state);
    size_t second_length = std::strlen(row.second);
    char second[64 + LOAD_SLACK] = {};
    std::memcpy(second, row.second, second_length);
    convert_case(second, second, second_length, key, options, state);
    EXPECT_EQ(std::string(first, length) + "|" + std::string(second, second_length), row.expected)
        << row.first;
  }
}

}  // namespace
}  // namespace marqueth
