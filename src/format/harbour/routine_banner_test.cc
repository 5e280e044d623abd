// A rule across the page right under a routine's first line, the banner
// under its name, stays at the routine's column; other comment lines there
// stand with the body.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "format/format_for_tests.h"
#include "format/formatter_state.h"
#include "format/run_options.h"

namespace marqueth {
namespace {

std::string formatted(const std::string& input) {
  RunOptions options{};
  options.dialect = DIALECT_HARBOUR;
  auto state = std::make_unique<FormatterState>();
  std::string output = format_for_tests(input, options, *state).output;
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
  return output;
}

TEST(RoutineBanner, ARuleUnderTheRoutineNameStaysWithIt) {
  const char* rows[][2] = {
      {"*------------------*\nFUNCTION Main()\n*------------------*\nx := 1\nRETURN NIL\n",
       "*------------------*\nFUNCTION Main()\n*------------------*\n   x := 1\n   RETURN NIL\n"},
      {"PROCEDURE p\n//==========\n   * a note\n   x := 1\n",
       "PROCEDURE p\n//==========\n   * a note\n   x := 1\n"},
      {"FUNCTION f()\n/***********/\nRETURN 1\n", "FUNCTION f()\n/***********/\n   RETURN 1\n"},
      // A comment that is no rule, or one after a blank line, is the body's.
      {"FUNCTION f()\n* Returns one\nRETURN 1\n", "FUNCTION f()\n   * Returns one\n   RETURN 1\n"},
      {"FUNCTION f()\n\n*----------*\nRETURN 1\n",
       "FUNCTION f()\n\n   *----------*\n   RETURN 1\n"},
      {"FUNCTION f()\n*---\nRETURN 1\n", "FUNCTION f()\n   *---\n   RETURN 1\n"},
      {"FUNCTION f()\nx := 1\n*----------*\nRETURN 1\n",
       "FUNCTION f()\n   x := 1\n   *----------*\n   RETURN 1\n"},
  };
  for (const auto& row : rows) EXPECT_EQ(formatted(row[0]), row[1]) << row[0];
}

}  // namespace
}  // namespace marqueth
