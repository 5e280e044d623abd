#include "format/dbase/line_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scan/load_slack.h"

namespace marqueth {
namespace {

// The key of a trimmed line, which lies in a buffer with slack as a line in
// the reader's buffer does; the bytes behind it must not matter.
KeyKind kind_of(const std::string& trimmed) {
  std::vector<char> buffer(trimmed.size() + LOAD_SLACK, 'x');
  std::memcpy(buffer.data(), trimmed.data(), trimmed.size());
  LineKey key;
  make_line_key(buffer.data(), trimmed.size(), key);
  return key.kind;
}

struct KeyCase {
  std::string trimmed;
  KeyKind kind;
};

void expect_kinds(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) EXPECT_EQ(kind_of(c.trimmed), c.kind) << c.trimmed;
}

TEST(LineKey, FirstWordUpToASpaceOrTheLineEnd) {
  expect_kinds({
      {"if x > 1\n", KEY_IF},
      {"If", KEY_IF},  // a last line without line feed
      {"IF(x > 1)\n", KEY_OTHER},
      {"IF\tx\n", KEY_OTHER},  // a tab does not end a word
      {"else\n", KEY_ELSE},
      {"ELSE && the other way\n", KEY_ELSE},
      {"ELSE&& no space\n", KEY_OTHER},
      {"endif\n", KEY_ENDIF},
      {"ENDI\n", KEY_OTHER},
      {"enddo\n", KEY_ENDDO},
      {"case a = 1\n", KEY_CASE},
      {"otherwise\n", KEY_OTHERWISE},
      {"OTHE\n", KEY_OTHER},
      {"endcase\n", KEY_ENDCASE},
      {"text\n", KEY_TEXT},
      {"endtext\n", KEY_ENDTEXT},
      {"@ 1,2 say 'x'\n", KEY_AT},
      {"@1,2 say 'x'\n", KEY_OTHER},
      {"\n", KEY_OTHER},  // a blank line
      {"", KEY_OTHER},
      {"\xE9t\xE9 = 1\n", KEY_OTHER},
      {"* if\n", KEY_OTHER},
  });
}

// Only the letters a to z are upper-cased: a byte that differs from a
// keyword's letter in the case bit alone is not that letter.
TEST(LineKey, KeywordsInAnyCaseAndTheirNearMisses) {
  expect_kinds({
      {"oThErWiSe\n", KEY_OTHERWISE},
      {"OTHERWISF\n", KEY_OTHER},
      {"OTHERWISEE\n", KEY_OTHER},
      {"OTHERWIS\n", KEY_OTHER},
      {"EndText\n", KEY_ENDTEXT},
      {"ENDTEX\x14\n", KEY_OTHER},
      {"ENDTEX\xD4\n", KEY_OTHER},  // 0xD4 is 'T' with the top bit set
      {"ENDTEX\xF4\n", KEY_OTHER},  // and 0xF4 is 't' with it
      {"`\n", KEY_OTHER},
      {"@\n", KEY_AT},
      {"iF\n", KEY_IF},
      {"I\x06\n", KEY_OTHER},
      {"cAsE\n", KEY_CASE},
      {"Do CaSe\n", KEY_DO_CASE},
      {"do whilE\n", KEY_DO_WHILE},
      {"do WHIL\n", KEY_OTHER},
      {"do case\x7f\n", KEY_OTHER},
  });
}

TEST(LineKey, DoLinesTakeTheSecondWordAfterSpacesOnly) {
  expect_kinds({
      {"DO WHILE .T.\n", KEY_DO_WHILE},
      {"do   while x\n", KEY_DO_WHILE},
      {"do case\n", KEY_DO_CASE},
      {"Do   Case", KEY_DO_CASE},
      {"DO", KEY_OTHER},
      {"DO\n", KEY_OTHER},
      {"DO   \n", KEY_OTHER},
      {"DO MENU WITH 3\n", KEY_OTHER},
      {"DO WHILE\tx\n", KEY_OTHER},
      {"DO\tWHILE x\n", KEY_OTHER},   // the first word runs over the tab
      {"DO \tWHILE x\n", KEY_OTHER},  // only spaces are skipped
      {"DOWHILE x\n", KEY_OTHER},
      {"DONE x\n", KEY_OTHER},
      {"DO" + std::string(300, ' ') + "CASE x\n", KEY_DO_CASE},
  });
}

TEST(LineKey, VeryLongWordsMatchNothing) {
  expect_kinds({
      {std::string(500, 'w') + " x\n", KEY_OTHER},
      {"endif" + std::string(300, 'x') + "\n", KEY_OTHER},
      {"endifxxxxxxxxxxx\n", KEY_OTHER},  // sixteen bytes
      {"endifxxxxxxxxxx\n", KEY_OTHER},   // fifteen
      {"DO " + std::string(400, 'm') + " WITH 3\n", KEY_OTHER},
      {"DO while" + std::string(300, 'y'), KEY_OTHER},
      {"DO casexxxxxxxxxxxxxxxx\n", KEY_OTHER},
  });
}

}  // namespace
}  // namespace marqueth
