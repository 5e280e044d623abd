/*
 * Feeds directive lines to the learner, then checks how many rules are counted, what result text
 * is stored and which statements find a rule. The helpers pass offset 0, so a directive's # has to
 * be the first character of its string.
 */
#include "format/harbour/harbour_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace marqueth {
namespace {

const HarbourUserCommand* find(const HarbourUserCommands& commands, const std::string& statement) {
  return find_user_command(commands, statement.data(), statement.size(), 0);
}

void learn(HarbourUserCommands& commands, const std::string& line) {
  learn_user_command(commands, line.data(), line.size(), 0);
}

TEST(HarbourCommands, KeepsTheRulesThatNameAKeywordOrGiveOne) {
  HarbourUserCommands commands{};
  // The lone ';' stores no text but leaves the rule open for the next line. The rule is counted
  // already, because its name is a keyword.
  learn(commands, "#xcommand IF <c> THEN <s> => ;");
  const std::string result = "   IF <c> ; <s> ; END";
  continue_user_command(commands, result.data(), result.size(), 3);
  learn(commands, "#define IFNIL( x ) IF( (x) == NIL )");
  learn(commands, "#xtranslate Show( <x> ) => QOut( <x> )");  // neither: not kept
  // Not kept either: the result is empty, and a #define is not kept for its name alone.
  learn(commands, "#define EXPORT");
  ASSERT_EQ(commands.count, 2u);

  const HarbourUserCommand* then = find(commands, "if a THEN b()");
  ASSERT_NE(then, nullptr);
  EXPECT_EQ(std::string(then->result, then->result_length), "IF <c> ; <s> ; END");
  EXPECT_EQ(find(commands, "IF a"), nullptr);  // without THEN: the language's IF
  EXPECT_EQ(find(commands, "IF a .AND. 'then' $ c"), nullptr);

  const HarbourUserCommand* define = find(commands, "IFNIL( a )");
  ASSERT_NE(define, nullptr);
  EXPECT_EQ(std::string(define->result, define->result_length), "IF( (x) == NIL )");
  EXPECT_EQ(find(commands, "ifnil( a )"), nullptr);  // a #define name is case-sensitive
}

// A result over continued lines is kept whole, and kept at all once one
// of its statements begins with a keyword; one too long for its room is not.
TEST(HarbourCommands, ReadsAResultOverContinuedLines) {
  HarbourUserCommands commands{};
  learn(commands, "#xcommand GUARD => b := ErrorBlock( {|e| Break( e ) } ) ;;");
  // Neither the name nor the result's first statement gives a keyword, so the rule waits uncounted
  // until the next line brings BEGIN.
  EXPECT_EQ(commands.count, 0u);
  const std::string next = "      BEGIN SEQUENCE";
  continue_user_command(commands, next.data(), next.size(), 6);
  ASSERT_EQ(commands.count, 1u);
  EXPECT_EQ(std::string(commands.rules[0].result, commands.rules[0].result_length),
            "b := ErrorBlock( {|e| Break( e ) } ) ;;BEGIN SEQUENCE");
  // The result does begin with a keyword; only its length, over 160 bytes, keeps the rule out.
  learn(commands, "#define LONG if( a, " + std::string(HARBOUR_COMMAND_RESULT_MAX, 'x') + ", c )");
  EXPECT_EQ(commands.count, 1u);
  EXPECT_EQ(find(commands, "LONG"), nullptr);
}

TEST(HarbourCommands, KeepsNoMoreThanItsRoom) {
  HarbourUserCommands commands{};
  // The result ENDIF makes each of the 20 rules worth keeping, so the first 16 fill the table and
  // the last 4 are turned away.
  for (size_t i = 0; i < HARBOUR_USER_COMMAND_MAX + 4; ++i) {
    learn(commands, "#xcommand END" + std::to_string(i) + " => ENDIF");
  }
  EXPECT_EQ(commands.count, HARBOUR_USER_COMMAND_MAX);
}

}  // namespace
}  // namespace marqueth
