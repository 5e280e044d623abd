#include "format/line_key.h"

#include <cstring>

#include "format/line_head.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Appends the upper-cased word; the bytes copied past its end are
// overwritten or cut off by the key's length.
void append_upper(LineKey& key, const char* word, size_t length) {
  copy_flipping_case(key.text + key.length, word, length, 'a');
  key.length += length;
}

// A keyword of up to eight letters as a number, in lower case.
template <size_t SIZE>
constexpr uint64_t keyword_number(const char (&keyword)[SIZE]) {
  uint64_t value = 0;
  for (size_t i = 0; i < SIZE - 1 && i < 8; ++i) {
    value |= static_cast<uint64_t>(static_cast<unsigned char>(keyword[i])) << (8 * i);
  }
  return value;
}

// The first eight bytes of a word as a number, letters folded to lower case
// by setting bit 5, bytes past the word's length zero. Only A to Z and a to
// z fold onto a to z, so comparing with a lower-case keyword is an exact
// comparison of the upper-cased word. The word lies in a buffer with slack.
uint64_t folded_prefix(const char* word, size_t length) {
  if (length == 0) return 0;  // the word may not exist at all
  uint64_t value;
  std::memcpy(&value, word, 8);
  uint64_t kept_bytes = length >= 8 ? ~0ULL : (1ULL << (8 * length)) - 1;
  return (value | 0x2020202020202020ULL) & kept_bytes;
}

// The first-word keywords in a table that the word's folded first eight
// bytes index through a multiplicative hash, under which no two keywords
// share a slot: a word is a keyword exactly when it equals its slot's.
// This costs no branch per keyword, and none on the word's length.
struct KeywordSlot {
  uint64_t folded;  // the keyword's first eight bytes, as folded_prefix gives them
  size_t length;
  KeyKind kind;
};

struct KeywordTable {
  KeywordSlot slots[16];
};

constexpr uint64_t KEYWORD_HASH = 0x9b08923d10c67fd9ULL;

constexpr size_t keyword_slot(uint64_t folded) {
  return static_cast<size_t>((folded * KEYWORD_HASH) >> 60);
}

template <size_t SIZE>
constexpr void add_keyword(KeywordTable& table, const char (&keyword)[SIZE], KeyKind kind) {
  // "@" folds like a letter here; classify tells it from "`" by its raw byte.
  uint64_t folded = keyword_number(keyword) |
                    (0x2020202020202020ULL >> (8 * (8 - (SIZE - 1 < 8 ? SIZE - 1 : 8))));
  table.slots[keyword_slot(folded)] = {folded, SIZE - 1, kind};
}

constexpr KeywordTable make_keyword_table() {
  KeywordTable table{};
  add_keyword(table, "if", KEY_IF);
  add_keyword(table, "else", KEY_ELSE);
  add_keyword(table, "endif", KEY_ENDIF);
  add_keyword(table, "enddo", KEY_ENDDO);
  add_keyword(table, "case", KEY_CASE);
  add_keyword(table, "otherwise", KEY_OTHERWISE);
  add_keyword(table, "endcase", KEY_ENDCASE);
  add_keyword(table, "text", KEY_TEXT);
  add_keyword(table, "endtext", KEY_ENDTEXT);
  add_keyword(table, "@", KEY_AT);
  return table;
}

constexpr KeywordTable KEYWORD_TABLE = make_keyword_table();

// The keyword the words make, if any.
KeyKind classify(bool is_do, const char* word, size_t length) {
  uint64_t first = folded_prefix(word, length);
  if (is_do) {
    if (length == 5 && first == keyword_number("while")) return KEY_DO_WHILE;
    if (length == 4 && first == keyword_number("case")) return KEY_DO_CASE;
    return KEY_OTHER;
  }
  const KeywordSlot& slot = KEYWORD_TABLE.slots[keyword_slot(first)];
  bool same = slot.folded == first && slot.length == length;
  if (length == 1) same = same && word[0] == '@';
  if (length == 9) same = same && (word[8] | 0x20) == 'e';
  return same ? slot.kind : KEY_OTHER;
}

}  // namespace

bool is_do_word(const char* word, size_t length) {
  return length == 2 && upper(word[0]) == 'D' && upper(word[1]) == 'O';
}

// The key: the deciding word (the first, or after DO the second) upper-cased
// and followed by a space, "DO " before it for DO lines.
void make_key(bool is_do, const char* word, size_t length, LineKey& key) {
  key.length = 0;
  if (is_do) {
    std::memcpy(key.text, "DO ", 3);
    key.length = 3;
  }
  append_upper(key, word, length);
  key.text[key.length++] = ' ';
  key.text[key.length] = 0;
  key.kind = classify(is_do, word, length);
}

void make_key_in_place(const char* trimmed, size_t length, LineKey& key) {
  size_t first_limit = length < FIRST_WORD_LIMIT ? length : FIRST_WORD_LIMIT;
  size_t first_length = find_either(trimmed, first_limit, ' ', '\n');
  if (!is_do_word(trimmed, first_length)) {
    make_key(false, trimmed, first_length, key);
    return;
  }
  // Only spaces lead to the second word; a line feed or the end leaves it empty.
  size_t second_start =
      first_length + find_neither(trimmed + first_length, length - first_length, ' ', ' ');
  size_t rest = length - second_start;
  size_t second_length = find_either(
      trimmed + second_start, rest < SECOND_WORD_LIMIT ? rest : SECOND_WORD_LIMIT, ' ', '\n');
  make_key(true, trimmed + second_start, second_length, key);
}

LineKey make_line_key(const char* trimmed, size_t length) {
  constexpr size_t CHUNK_SIZE = 256;
  char chunk[CHUNK_SIZE + LOAD_SLACK] = {};
  LineKey key;
  if (length <= CHUNK_SIZE) {
    std::memcpy(chunk, trimmed, length);
    make_key_in_place(chunk, length, key);
    return key;
  }
  // Longer text is fed in chunks through the slack buffer, as a long line
  // comes in pieces.
  LineHead head;
  start_head(head);
  for (size_t done = 0; done < length && head.stage != HEAD_COMPLETE;) {
    size_t count = length - done < CHUNK_SIZE ? length - done : CHUNK_SIZE;
    std::memcpy(chunk, trimmed + done, count);
    feed_head(head, chunk, count);
    done += count;
  }
  finish_head(head);
  make_key_from_head(head, key);
  return key;
}

}  // namespace marqueth
