#include "format/line_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace marqueth {
namespace {

std::string key_of(const char* trimmed) { return make_line_key(trimmed, std::strlen(trimmed)).text; }

TEST(LineKey, DoTakesItsSecondWordAfterSpacesOnly) {
  EXPECT_EQ(key_of("do   while x\n"), "DO WHILE ");
  EXPECT_EQ(key_of("DO MENU WITH 3\n"), "DO MENU ");
  EXPECT_EQ(key_of("DO\n"), "DO  ");
  EXPECT_EQ(key_of("DO WHILE\tx\n"), "DO WHILE\tX ");
}

}  // namespace
}  // namespace marqueth
