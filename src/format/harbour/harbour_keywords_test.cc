/*
 * Checks the keyword lookup against its own table, and the first-letter-and-length test that must
 * pass whatever the lookup can find. Two tests walk HARBOUR_KEYWORDS, so a new entry is covered
 * without an edit here; the third lists border cases by hand.
 */
#include "format/harbour/harbour_keywords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace marqueth {
namespace {

HarbourWord meaning_of(const std::string& upper) {
  return find_harbour_word(upper.data(), upper.size());
}

TEST(HarbourKeywords, EveryAbbreviationOfEveryEntryFindsThatEntry) {
  for (size_t i = 0; i < HARBOUR_KEYWORD_COUNT; ++i) {
    const HarbourKeyword& keyword = HARBOUR_KEYWORDS[i];
    std::string word = keyword.word;
    ASSERT_LE(word.size(), HARBOUR_WORD_MAX) << word;
    // Otherwise an entry whose shortest form exceeds its word would skip the loop below and go
    // unchecked.
    ASSERT_LE(keyword.shortest, word.size()) << word;
    for (size_t length = keyword.shortest; length <= word.size(); ++length) {
      EXPECT_EQ(meaning_of(word.substr(0, length)), keyword.meaning) << word.substr(0, length);
    }
  }
}

TEST(HarbourKeywords, EveryFormPassesTheFirstLetterAndLengthTest) {
  for (const HarbourKeyword& keyword : HARBOUR_KEYWORDS) {
    std::string word = keyword.word;
    for (size_t length = keyword.shortest; length <= word.size(); ++length) {
      EXPECT_TRUE(may_be_harbour_word(word[0], length)) << word.substr(0, length);
      // Setting bit 0x20 makes a capital small: 'E' (0x45) becomes 'e' (0x65).
      EXPECT_TRUE(may_be_harbour_word(static_cast<char>(word[0] | 0x20), length))
          << word.substr(0, length) << " in lower case";
    }
  }
  EXPECT_FALSE(may_be_harbour_word('h', 6)) << "no keyword starts with H";
  EXPECT_FALSE(may_be_harbour_word('N', 6)) << "NEXT and NOTE have four letters";
  EXPECT_FALSE(may_be_harbour_word('_', 2));
  EXPECT_FALSE(may_be_harbour_word('1', 2));
  EXPECT_FALSE(may_be_harbour_word('\x89', 2)) << "I with the top bit set";
}

TEST(HarbourKeywords, ShorterOrLongerWordsAreNoKeywords) {
  const char* words[] = {"END", "ENDI", "OTHE", "FUNC", "ENDSWITCH", "ELSEI"};
  // Paired with words by position; the loop counts words alone, so extend both together.
  const HarbourWord meanings[] = {HW_END,      HW_ENDIF,     HW_OTHERWISE,
                                  HW_FUNCTION, HW_ENDSWITCH, HW_ELSEIF};
  for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) {
    EXPECT_EQ(meaning_of(words[i]), meanings[i]) << words[i];
  }
  // ENDI is enough for ENDIF, but ENDS and ENDW fall short; ENDIFS and FUNCTIONS run one letter
  // past a keyword.
  const char* none[] = {"EN", "ENDIFS", "OTH", "ENDS", "ENDW", "SWIT", "PROCESS", "", "FUNCTIONS"};
  for (const char* word : none) EXPECT_EQ(meaning_of(word), HW_NONE) << word;
}

}  // namespace
}  // namespace marqueth
