/*
 * Checks which preprocessor rules are remembered and which statements are then read as written
 * with them. Rules are learnt into a zeroed record, line by line, and each lookup passes a
 * statement to that same record and inspects the rule returned, or its absence.
 */
#include "format/harbour_commands.h"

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
  learn(commands, "#xcommand IF <c> THEN <s> => ;");
  const std::string result = "   IF <c> ; <s> ; END";
  // The first line ended in a semicolon after =>, so the result is taken from here; 3 skips the
  // blanks before its IF.
  continue_user_command(commands, result.data(), result.size(), 3);
  learn(commands, "#define IFNIL( x ) IF( (x) == NIL )");
  learn(commands, "#xtranslate Show( <x> ) => QOut( <x> )");  // neither: not kept
  learn(commands, "#define EXPORT");
  ASSERT_EQ(commands.count, 2u);

  const HarbourUserCommand* then = find(commands, "if a THEN b()");
  ASSERT_NE(then, nullptr);
  EXPECT_TRUE(then->result_closes);
  EXPECT_EQ(find(commands, "IF a"), nullptr);  // without THEN: the language's IF
  // A THEN inside a string does not count as the rule's further word.
  EXPECT_EQ(find(commands, "IF a .AND. 'then' $ c"), nullptr);

  const HarbourUserCommand* define = find(commands, "IFNIL( a )");
  ASSERT_NE(define, nullptr);
  // This result opens an IF and has no closer, unlike the THEN rule's, which ends in END.
  EXPECT_FALSE(define->result_closes);
  EXPECT_EQ(std::string(define->result, define->result_length), "IF( (x) == NIL )");
  EXPECT_EQ(find(commands, "ifnil( a )"), nullptr);  // a #define name is case-sensitive
}

TEST(HarbourCommands, KeepsNoMoreThanItsRoom) {
  HarbourUserCommands commands{};
  for (size_t i = 0; i < HARBOUR_USER_COMMAND_MAX + 4; ++i) {
    // END0, END1 and so on are distinct names with a keyword as result, so 20 rules are offered
    // and 16 kept.
    learn(commands, "#xcommand END" + std::to_string(i) + " => ENDIF");
  }
  EXPECT_EQ(commands.count, HARBOUR_USER_COMMAND_MAX);
}

}  // namespace
}  // namespace marqueth
