/*
 * Checks table building at compile time, through static_asserts on small lists that keep or break
 * a rule, and lookups at run time. The lookup tests pack key texts into words through one helper
 * and expect KEY_OTHER for near misses. The last test runs the same lookups on the dBase table.
 */
#include "format/keyword_table.h"

#include <gtest/gtest.h>

#include <string>

#include "format/dbase/dbase_keywords.h"

namespace marqueth {
namespace {

// A list that breaks a rule gives a table marked invalid, which the
// dialect's static_assert turns into a compile error.
constexpr Keyword LOWER_CASE[] = {{"if ", KEY_IF}};
constexpr Keyword NO_SPACE[] = {{"IF", KEY_IF}};
// The kinds differ on purpose: a duplicate is judged by the key's bytes alone.
constexpr Keyword TWICE[] = {{"IF ", KEY_IF}, {"IF ", KEY_ENDIF}};
constexpr Keyword TOO_LONG[] = {{"ABCDEFGHIJKLMNOPQ ", KEY_IF}};
// The second key is 15 letters and a space, exactly KEYWORD_MAX_LENGTH, so it fills both words to
// the last byte.
constexpr Keyword GOOD[] = {{"IF ", KEY_IF}, {"ABCDEFGHIJKLMNO ", KEY_ELSE}};
static_assert(!make_keyword_table(LOWER_CASE).valid);
static_assert(!make_keyword_table(NO_SPACE).valid);
static_assert(!make_keyword_table(TWICE).valid);
static_assert(!make_keyword_table(TOO_LONG).valid);
static_assert(make_keyword_table(GOOD).valid);

KeyKind kind_of(const KeywordTable& table, const std::string& key) {
  // Two words hold 16 bytes, so a longer key would lose its tail when packed.
  if (key.size() > KEYWORD_MAX_LENGTH) return KEY_OTHER;
  return find_keyword(table, {key_word(key.data(), key.size(), 0),
                              key_word(key.data(), key.size(), 8), key.size()});
}

TEST(KeywordTable, FindsEachKeywordByItsWholeText) {
  constexpr KeywordTable table = make_keyword_table(GOOD);
  EXPECT_EQ(kind_of(table, "IF "), KEY_IF);
  EXPECT_EQ(kind_of(table, "ABCDEFGHIJKLMNO "), KEY_ELSE);
  EXPECT_EQ(kind_of(table, "IF"), KEY_OTHER);
  EXPECT_EQ(kind_of(table, "IFF "), KEY_OTHER);
  // Differs from the filed key only in byte 14, so the high word has to tell them apart.
  EXPECT_EQ(kind_of(table, "ABCDEFGHIJKLMNP "), KEY_OTHER);
  EXPECT_EQ(kind_of(table, "ABCDEFGHIJKLMNOP "), KEY_OTHER);
}

TEST(KeywordTable, FindsEveryKeyOfAFullSlot) {
  // The same length and the same low bits of the first byte: one slot.
  constexpr Keyword keywords[] = {
      {"AB ", KEY_IF}, {"EB ", KEY_ELSE}, {"IB ", KEY_ENDIF}, {"MB ", KEY_TEXT}};
  constexpr KeywordTable table = make_keyword_table(keywords);
  static_assert(table.valid && table.fullest_slot == KEYWORDS_IN_A_SLOT);
  EXPECT_EQ(kind_of(table, "AB "), KEY_IF);
  EXPECT_EQ(kind_of(table, "EB "), KEY_ELSE);
  EXPECT_EQ(kind_of(table, "IB "), KEY_ENDIF);
  EXPECT_EQ(kind_of(table, "MB "), KEY_TEXT);
  // Q (0x51) has the low bits 01 too, so this key reaches the same full slot, 4 * 3 + 1 = 13, and
  // must differ from all four places.
  EXPECT_EQ(kind_of(table, "QB "), KEY_OTHER);
}

TEST(KeywordTable, KnowsTheBytesKeywordsStartWith) {
  constexpr Keyword keywords[] = {{"IF ", KEY_IF}, {"@ ", KEY_AT}};
  constexpr KeywordTable table = make_keyword_table(keywords);
  EXPECT_TRUE(may_be_keyword(table, 'I'));
  EXPECT_TRUE(may_be_keyword(table, 'i'));
  EXPECT_TRUE(may_be_keyword(table, '@'));
  EXPECT_FALSE(may_be_keyword(table, '`'));  // "@" has no lower case
  EXPECT_FALSE(may_be_keyword(table, 'F'));
  // A byte above 0x7F may be negative as a char; it has to index the bit set as 201, in word 3.
  EXPECT_FALSE(may_be_keyword(table, '\xC9'));
}

TEST(KeywordTable, DbaseKeysAndTheirMeanings) {
  const struct {
    const char* key;
    KeyKind kind;
  } rows[] = {
      {"IF ", KEY_IF},
      {"ELSE ", KEY_ELSE},
      {"ENDIF ", KEY_ENDIF},
      {"DO WHILE ", KEY_DO_WHILE},
      {"ENDDO ", KEY_ENDDO},
      {"DO CASE ", KEY_DO_CASE},
      {"CASE ", KEY_CASE},
      {"OTHERWISE ", KEY_OTHERWISE},
      {"ENDCASE ", KEY_ENDCASE},
      {"TEXT ", KEY_TEXT},
      {"ENDTEXT ", KEY_ENDTEXT},
      {"@ ", KEY_AT},
      {" ", KEY_OTHER},
      {"DO ", KEY_OTHER},
      {"DO  ", KEY_OTHER},
      {"ENDI ", KEY_OTHER},
      {"OTHERWISEE ", KEY_OTHER},
      {"` ", KEY_OTHER},
  };
  // "` " falls in the slot of "@ " (length 2, low bits 00), so only the comparison of the words
  // rejects it.
  for (const auto& row : rows) {
    EXPECT_EQ(kind_of(DBASE_KEYWORD_TABLE, row.key), row.kind) << row.key;
  }
}

}  // namespace
}  // namespace marqueth
