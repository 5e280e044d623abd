/*
 * Checks the list of case words from both sides: its order, letter case and word lengths first,
 * then the lookup, which has to find every entry and turn down names that are not the language's.
 */
#include "format/harbour/harbour_case_words.h"

#include <gtest/gtest.h>

#include <cstring>

namespace marqueth {
namespace {

// The lookup halves the table: it must be sorted, and in upper case.
TEST(HarbourCaseWords, TableIsSortedUpperCaseAndFitsTheLongestWord) {
  for (size_t i = 0; i < HARBOUR_CASE_WORD_COUNT; ++i) {
    const char* word = HARBOUR_CASE_WORDS[i];
    EXPECT_LE(std::strlen(word), HARBOUR_CASE_WORD_MAX) << word;
    for (const char* c = word; *c != '\0'; ++c) EXPECT_FALSE(*c >= 'a' && *c <= 'z') << word;
    if (i > 0) {
      // Strictly less, so a word listed twice fails as well as one out of order.
      EXPECT_LT(std::strcmp(HARBOUR_CASE_WORDS[i - 1], word), 0) << word;
    }
    EXPECT_TRUE(is_harbour_case_word(word, std::strlen(word))) << word;
  }
}

TEST(HarbourCaseWords, KeywordsInAnyCaseButNoOtherName) {
  struct Row {
    const char* word;
    bool keyword;
  };
  // endi, retu and FUNC are not in HARBOUR_CASE_WORDS: they pass by the statement keywords. loc
  // stays a plain name although LOCAL is listed.
  const Row rows[] = {
      {"local", true},   {"Local", true},    {"endi", true},   {"FUNC", true},
      {"retu", true},    {"say", true},      {"nil", true},    {"K_ESC", false},
      {"k_esc", false},  {"MyConst", false}, {"cName", false}, {"loc", false},
      {"localx", false}, {"a", false},       {"setget", true}, {"zz", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(is_harbour_case_word(row.word, std::strlen(row.word)), row.keyword) << row.word;
  }
  EXPECT_TRUE(is_harbour_dotted_word("t", 1));
  EXPECT_TRUE(is_harbour_dotted_word("And", 3));
  EXPECT_FALSE(is_harbour_dotted_word("x", 1));
}

}  // namespace
}  // namespace marqueth
