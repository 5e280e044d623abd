/*
 * Checks which words open a text stream, with a fresh table in each test so that nothing learned
 * in one reaches another.
 */
#include "format/harbour/harbour_streams.h"

#include <gtest/gtest.h>

#include <string>

namespace marqueth {
namespace {

bool opens(const HarbourStreamCommands& commands, const std::string& statement) {
  return opens_text_stream(commands, statement.data(), statement.size(), 0);
}

void learn(HarbourStreamCommands& commands, const std::string& directive) {
  learn_stream_command(commands, directive.data(), directive.size(), 0);
}

TEST(HarbourStreams, ModHarbourCommandsOpenAStreamButNamesDoNot) {
  HarbourStreamCommands commands{};
  for (const char* statement : {"TEMPLATE", "template USING o PARAMS a", "BLOCKS TO b",
                                "Blocks PARAMS x", "TEMPLATE // html"}) {
    EXPECT_TRUE(opens(commands, statement)) << statement;
  }
  // TEMPLATES and TEMPLAT are one letter off the eight of TEMPLATE and fail on their length; the
  // assignments, the call and the index fail on what follows the word.
  for (const char* statement : {"template := x", "template:=x", "blocks(1)", "blocks[1] := 2",
                                "templates", "template = 1", "TEMPLAT", "x"}) {
    EXPECT_FALSE(opens(commands, statement)) << statement;
  }
}

TEST(HarbourStreams, AFileDefinesItsOwnStreamCommands) {
  HarbourStreamCommands commands{};
  learn(commands, "#xtranslate HTML => #pragma __text| AP_RPuts(%s)");
  learn(commands, "# command CTEXT TO VAR <v> => #  pragma __cstream|<v>:=%s");
  learn(commands, "#xcommand SHOW <x> => QOut( <x> )");
  learn(commands, "#define PAGE => #pragma __text");
  EXPECT_TRUE(opens(commands, "html"));
  EXPECT_TRUE(opens(commands, "CText TO VAR c"));
  EXPECT_FALSE(opens(commands, "SHOW x"));
  EXPECT_FALSE(opens(commands, "PAGE"));
  EXPECT_FALSE(opens(commands, "html := 1"));
  EXPECT_EQ(commands.count, 2u);
}

TEST(HarbourStreams, LearnsNoMoreThanItHasRoomFor) {
  HarbourStreamCommands commands{};
  // The bound is inclusive: with room for 16 names this defines T0 to T16, one too many.
  for (size_t i = 0; i <= HARBOUR_STREAM_COMMAND_MAX; ++i) {
    learn(commands, "#command T" + std::to_string(i) + " => #pragma __stream|x+=%s");
  }
  learn(commands,
        "#command " + std::string(HARBOUR_STREAM_NAME_MAX + 1, 'N') + " => #pragma __stream|x+=%s");
  EXPECT_EQ(commands.count, HARBOUR_STREAM_COMMAND_MAX);
  EXPECT_TRUE(opens(commands, "T0"));
  // T16 is as long as the learned T10 to T15, so it passes the length test and the letters decide.
  EXPECT_FALSE(opens(commands, "T" + std::to_string(HARBOUR_STREAM_COMMAND_MAX)));
}

}  // namespace
}  // namespace marqueth
