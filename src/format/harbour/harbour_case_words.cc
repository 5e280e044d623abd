#include "format/harbour/harbour_case_words.h"

#include <cstdint>
#include <cstring>

#include "format/ascii_text.h"
#include "format/harbour/harbour_keywords.h"
#include "format/keyword_table.h"

namespace marqueth {

// Sorted, upper case; harbour_case_words_test checks both.
extern constexpr const char* const HARBOUR_CASE_WORDS[] = {
    "ACCEPT",    "ACCESS",     "ADDITIVE", "ALIAS",     "ALL",         "ALTERNATE",   "ANNOUNCE",
    "APPEND",    "AS",         "ASSIGN",   "AVERAGE",   "BLANK",       "BOTTOM",      "BOX",
    "BREAK",     "CANCEL",     "CENTURY",  "CLASSDATA", "CLASSMETHOD", "CLASSVAR",    "CLEAR",
    "CLOSE",     "CLS",        "COLOR",    "COMMIT",    "CONSOLE",     "CONSTRUCTOR", "CONTINUE",
    "COPY",      "COUNT",      "DATA",     "DATABASES", "DECLARE",     "DELETE",      "DELETED",
    "DESCEND",   "DEVICE",     "DYNAMIC",  "EACH",      "EJECT",       "ERASE",       "EXACT",
    "EXCLUSIVE", "EXPORTED",   "EXTERNAL", "FIELD",     "FIELDS",      "FILTER",      "FROM",
    "GET",       "GO",         "GOTO",     "HIDDEN",    "IIF",         "IN",          "INDEX",
    "INHERIT",   "INLINE",     "INPUT",    "KEYBOARD",  "LOCAL",       "LOCATE",      "LOOP",
    "MEMVAR",    "MENU",       "NEW",      "NIL",       "OFF",         "ON",          "ORDER",
    "PACK",      "PARAMETERS", "PICTURE",  "PRIVATE",   "PROMPT",      "PROTECTED",   "PUBLIC",
    "QSELF",     "QUIT",       "READ",     "READONLY",  "RECALL",      "RELATION",    "RELEASE",
    "REPLACE",   "REQUEST",    "RESTORE",  "SAVE",      "SAY",         "SCREEN",      "SEEK",
    "SELECT",    "SELF",       "SET",      "SETGET",    "SHARED",      "SKIP",        "SOFTSEEK",
    "SORT",      "STEP",       "STORE",    "SUM",       "TAG",         "THREAD",      "TO",
    "TOP",       "UNLOCK",     "USE",      "USING",     "VALID",       "VAR",         "VIA",
    "VIRTUAL",   "VISIBLE",    "WAIT",     "WHEN",      "ZAP",
};

const size_t HARBOUR_CASE_WORD_COUNT = sizeof HARBOUR_CASE_WORDS / sizeof HARBOUR_CASE_WORDS[0];

namespace {

// The word in upper case in `upper`; false when it is too long for any table.
bool upper_case_of(const char* word, size_t length, char (&upper)[HARBOUR_CASE_WORD_MAX]) {
  if (length == 0 || length > HARBOUR_CASE_WORD_MAX) return false;
  for (size_t i = 0; i < length; ++i) {
    upper[i] = ascii_upper(word[i]);
  }
  return true;
}

int compare_word(const char* entry, const char* upper, size_t length) {
  int order = std::strncmp(entry, upper, length);
  if (order != 0) return order;
  return entry[length] == '\0' ? 0 : 1;
}

// The case words by a hash of their bytes, as the keyword table keeps its
// forms (open addressing, looked on from the hashed place to the first
// empty one): a word costs a multiplication and a compare or two.
constexpr size_t CASE_WORD_PLACES = 256;

struct CaseWordTable {
  uint64_t low[CASE_WORD_PLACES];    // bytes 0 to 7 of the word
  uint64_t high[CASE_WORD_PLACES];   // bytes 8 to 15, zero past it
  uint8_t length[CASE_WORD_PLACES];  // 0: an empty place
  bool valid;                        // every word fits, none twice
};

constexpr size_t case_word_place(uint64_t low, size_t length) {
  return static_cast<size_t>(((low * 0x9E3779B97F4A7C15ULL) >> 56) ^ length) % CASE_WORD_PLACES;
}

constexpr CaseWordTable make_case_word_table() {
  CaseWordTable table{};
  table.valid = true;
  size_t words = 0;
  for (const char* word : HARBOUR_CASE_WORDS) {
    size_t length = key_length(word);
    if (length == 0 || length > HARBOUR_CASE_WORD_MAX) {
      table.valid = false;
      continue;
    }
    uint64_t low = key_word(word, length, 0);
    uint64_t high = key_word(word, length, 8);
    size_t place = case_word_place(low, length);
    while (table.length[place] != 0) {
      if (table.length[place] == length && table.low[place] == low && table.high[place] == high) {
        table.valid = false;  // one word twice
      }
      place = (place + 1) % CASE_WORD_PLACES;
    }
    table.low[place] = low;
    table.high[place] = high;
    table.length[place] = static_cast<uint8_t>(length);
    ++words;
  }
  // Half full at most, so that a word of no keyword meets an empty place soon.
  if (2 * words > CASE_WORD_PLACES) table.valid = false;
  return table;
}

constexpr CaseWordTable CASE_WORD_TABLE = make_case_word_table();
static_assert(CASE_WORD_TABLE.valid, "every case word fits the table, and none is there twice");

bool in_table(uint64_t low, uint64_t high, size_t length) {
  for (size_t place = case_word_place(low, length); CASE_WORD_TABLE.length[place] != 0;
       place = (place + 1) % CASE_WORD_PLACES) {
    if (CASE_WORD_TABLE.length[place] == length && CASE_WORD_TABLE.low[place] == low &&
        CASE_WORD_TABLE.high[place] == high) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool is_harbour_case_word(const char* word, size_t length) {
  if (length == 0 || length > HARBOUR_CASE_WORD_MAX) return false;
  uint64_t low = 0;
  uint64_t high = 0;
  for (size_t i = 0; i < length; ++i) {
    uint64_t byte = static_cast<unsigned char>(ascii_upper(word[i]));
    if (i < 8) {
      low |= byte << (8 * i);
    } else {
      high |= byte << (8 * (i - 8));
    }
  }
  return in_table(low, high, length) ||
         (length <= HARBOUR_WORD_MAX && find_packed_harbour_word(low, high, length) != HW_NONE);
}

bool is_harbour_dotted_word(const char* word, size_t length) {
  static const char* const DOTTED[] = {"T", "F", "Y", "N", "AND", "OR", "NOT"};
  char upper[HARBOUR_CASE_WORD_MAX];
  if (!upper_case_of(word, length, upper)) return false;
  for (const char* dotted : DOTTED) {
    if (compare_word(dotted, upper, length) == 0) return true;
  }
  return false;
}

}  // namespace marqueth
