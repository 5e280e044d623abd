/*
 * Decides whether a word is one of the dialect's own, whatever letter case it is written in. Both
 * public checks first copy the word into a fixed upper-case buffer, which carries no terminating
 * zero, so its length travels with it through the later steps. The general check searches the
 * sorted table by halves and then falls back on the statement keywords, while the dotted check
 * walks a short list of its own.
 */
#include "format/harbour_case_words.h"

#include <cstring>

#include "format/ascii_text.h"
#include "format/harbour_keywords.h"

namespace marqueth {

// Sorted, upper case; harbour_case_words_test checks both.
const char* const HARBOUR_CASE_WORDS[] = {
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
  // An empty word is refused here, so the lookups below start from at least one letter; a word
  // that exactly fills the buffer still passes.
  if (length == 0 || length > HARBOUR_CASE_WORD_MAX) return false;
  for (size_t i = 0; i < length; ++i) {
    upper[i] = ascii_upper(word[i]);
  }
  return true;
}

// Orders a table entry against the word as strcmp would, though only the entry ends in a zero.
int compare_word(const char* entry, const char* upper, size_t length) {
  int order = std::strncmp(entry, upper, length);
  if (order != 0) return order;
  // The first `length` letters agree, so an entry that goes on is the greater: for SET, the entry
  // SETGET has G at index 3 and gives 1.
  return entry[length] == '\0' ? 0 : 1;
}

// The candidates are the entries from `low` up to but not including `high`. An entry out of order
// could send the search into the wrong half and hide a word that is listed.
bool in_table(const char* upper, size_t length) {
  size_t low = 0;
  size_t high = HARBOUR_CASE_WORD_COUNT;
  while (low < high) {
    size_t middle = (low + high) / 2;
    int order = compare_word(HARBOUR_CASE_WORDS[middle], upper, length);
    if (order == 0) return true;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return false;
}

}  // namespace

bool is_harbour_case_word(const char* word, size_t length) {
  char upper[HARBOUR_CASE_WORD_MAX];
  if (!upper_case_of(word, length, upper)) return false;
  // Table words match only whole, but the keyword lookup also takes abbreviations: RETU is in no
  // table row and still counts, as RETURN.
  return in_table(upper, length) || find_harbour_word(upper, length) != HW_NONE;
}

// The word comes without its dots, and must match whole: AN is not AND.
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
