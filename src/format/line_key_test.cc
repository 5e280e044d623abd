#include "format/line_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scan/load_slack.h"

namespace marqueth {
namespace {

// The key of a trimmed line, which lies in a buffer with slack as a line in
// the reader's buffer does.
LineKey key_of_text(const std::string& trimmed) {
  std::vector<char> buffer(trimmed.size() + LOAD_SLACK);
  std::memcpy(buffer.data(), trimmed.data(), trimmed.size());
  LineKey key;
  make_line_key(buffer.data(), trimmed.size(), key);
  return key;
}

std::string key_of(const char* trimmed) { return key_of_text(trimmed).text; }

TEST(LineKey, DoTakesItsSecondWordAfterSpacesOnly) {
  EXPECT_EQ(key_of("do   while x\n"), "DO WHILE ");
  EXPECT_EQ(key_of("DO MENU WITH 3\n"), "DO MENU ");
  EXPECT_EQ(key_of("DO\n"), "DO  ");
  EXPECT_EQ(key_of("DO WHILE\tx\n"), "DO WHILE\tX ");
}

struct KeyCase {
  const char* trimmed;
  const char* key;
  KeyKind kind;
};

TEST(LineKey, FirstWordUpperCasedAndFollowedByOneSpace) {
  const KeyCase cases[] = {
      {"if x > 1\n", "IF ", KEY_IF},
      {"If", "IF ", KEY_IF},  // a last line without line feed
      {"IF(x > 1)\n", "IF(X ", KEY_OTHER},
      {"IF\tx\n", "IF\tX ", KEY_OTHER},  // a tab does not end a word
      {"else\n", "ELSE ", KEY_ELSE},
      {"ELSE && the other way\n", "ELSE ", KEY_ELSE},
      {"ELSE&& no space\n", "ELSE&& ", KEY_OTHER},
      {"endif\n", "ENDIF ", KEY_ENDIF},
      {"ENDI\n", "ENDI ", KEY_OTHER},
      {"enddo\n", "ENDDO ", KEY_ENDDO},
      {"case a = 1\n", "CASE ", KEY_CASE},
      {"otherwise\n", "OTHERWISE ", KEY_OTHERWISE},
      {"OTHE\n", "OTHE ", KEY_OTHER},
      {"endcase\n", "ENDCASE ", KEY_ENDCASE},
      {"text\n", "TEXT ", KEY_TEXT},
      {"endtext\n", "ENDTEXT ", KEY_ENDTEXT},
      {"@ 1,2 say 'x'\n", "@ ", KEY_AT},
      {"@1,2 say 'x'\n", "@1,2 ", KEY_OTHER},
      {"\n", " ", KEY_OTHER},  // a blank line
      {"", " ", KEY_OTHER},
      {"\xE9t\xE9 = 1\n", "\xE9T\xE9 ", KEY_OTHER},  // only a to z change
      {"* if\n", "* ", KEY_OTHER},
  };
  for (const KeyCase& c : cases) {
    LineKey key = key_of_text(c.trimmed);
    EXPECT_EQ(key.text, std::string(c.key)) << c.trimmed;
    EXPECT_EQ(key.length, std::strlen(c.key)) << c.trimmed;
    EXPECT_EQ(key.kind, c.kind) << c.trimmed;
  }
}

// Keywords are found by their folded bytes: each in mixed case is found,
// and a word one byte off from it, or that folds like it, is not.
TEST(LineKey, KeywordsInAnyCaseAndTheirNearMisses) {
  const KeyCase cases[] = {
      {"oThErWiSe\n", "OTHERWISE ", KEY_OTHERWISE},
      {"OTHERWISF\n", "OTHERWISF ", KEY_OTHER},
      {"OTHERWISEE\n", "OTHERWISEE ", KEY_OTHER},
      {"OTHERWIS\n", "OTHERWIS ", KEY_OTHER},
      {"EndText\n", "ENDTEXT ", KEY_ENDTEXT},
      {"ENDTEXt\n", "ENDTEXT ", KEY_ENDTEXT},
      {"ENDTEX\x14\n", "ENDTEX\x14 ", KEY_OTHER},  // 0x14 | 0x20 is no letter
      {"`\n", "` ", KEY_OTHER},                    // folds as @ does
      {"@\n", "@ ", KEY_AT},
      {"iF\n", "IF ", KEY_IF},
      {"I\x06\n", "I\x06 ", KEY_OTHER},  // 0x06 | 0x20 is "&", not "f"
      {"cAsE\n", "CASE ", KEY_CASE},
      {"Do CaSe\n", "DO CASE ", KEY_DO_CASE},
      {"do whilE\n", "DO WHILE ", KEY_DO_WHILE},
      {"do WHIL\n", "DO WHIL ", KEY_OTHER},
      {"do case\x7f\n", "DO CASE\x7f ", KEY_OTHER},
  };
  for (const KeyCase& c : cases) {
    LineKey key = key_of_text(c.trimmed);
    EXPECT_EQ(key.text, std::string(c.key)) << c.trimmed;
    EXPECT_EQ(key.kind, c.kind) << c.trimmed;
  }
}

TEST(LineKey, DoLinesTakeTheSecondWord) {
  const KeyCase cases[] = {
      {"DO WHILE .T.\n", "DO WHILE ", KEY_DO_WHILE},
      {"do case\n", "DO CASE ", KEY_DO_CASE},
      {"Do   Case", "DO CASE ", KEY_DO_CASE},
      {"DO", "DO  ", KEY_OTHER},
      {"DO   \n", "DO  ", KEY_OTHER},
      {"DO\tWHILE x\n", "DO\tWHILE ", KEY_OTHER},    // the first word runs over the tab
      {"DO \tWHILE x\n", "DO \tWHILE ", KEY_OTHER},  // only spaces are skipped
      {"DOWHILE x\n", "DOWHILE ", KEY_OTHER},
      {"DONE x\n", "DONE ", KEY_OTHER},
  };
  for (const KeyCase& c : cases) {
    LineKey key = key_of_text(c.trimmed);
    EXPECT_EQ(key.text, std::string(c.key)) << c.trimmed;
    EXPECT_EQ(key.kind, c.kind) << c.trimmed;
  }
}

// A key that has been cut keeps its bytes within the buffer and is longer
// than every keyword, so it matches none.
void expect_cut_key(const std::string& trimmed, const std::string& key_start) {
  LineKey key = key_of_text(trimmed);
  ASSERT_LT(key.length, LINE_KEY_SIZE);
  EXPECT_EQ(key.text[key.length], 0);
  EXPECT_EQ(key.text[key.length - 1], ' ');
  EXPECT_EQ(std::string(key.text, key_start.size()), key_start);
  EXPECT_GT(key.length, 10u);
  EXPECT_EQ(key.kind, KEY_OTHER);
}

TEST(LineKey, VeryLongWordsAreCutToFitAndMatchNothing) {
  expect_cut_key(std::string(500, 'w') + " x\n", std::string(100, 'W'));
  expect_cut_key("endif" + std::string(300, 'x') + "\n", "ENDIFXXX");
  expect_cut_key("DO " + std::string(400, 'm') + " WITH 3\n", "DO " + std::string(100, 'M'));
  expect_cut_key("DO while" + std::string(300, 'y'), "DO WHILEYYY");
}

TEST(LineKey, FirstWordThatJustFitsIsKeptWhole) {
  std::string word(LINE_KEY_SIZE - 2, 'k');
  LineKey key = key_of_text(word + " x\n");
  EXPECT_EQ(key.text, std::string(LINE_KEY_SIZE - 2, 'K') + " ");
}

}  // namespace
}  // namespace marqueth
