// KeywordTable: the keys of a dialect that mean something to the formatter,
// found by their text. A dialect lists its keywords once, as an array of
// Keyword (the key text as make_line_key builds it, upper case and ending in
// one space, and what it means); make_keyword_table turns the list into a
// table at compile time and checks it there: every key short enough, in
// upper case, ending in its space, and none twice. A lookup compares the key
// only with the keywords of its own length, each in two 8-byte words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "format/key_kind.h"

namespace marqueth {

struct Keyword {
  const char* key;  // e.g. "DO WHILE "
  KeyKind kind;
};

constexpr size_t KEYWORD_MAX_LENGTH = 16;      // a key's bytes, its space counted
constexpr size_t KEYWORDS_OF_ONE_LENGTH = 16;  // room for a dialect's keywords of one length

struct KeywordTable {
  struct SameLength {
    uint64_t low[KEYWORDS_OF_ONE_LENGTH];   // bytes 0 to 7 of each key
    uint64_t high[KEYWORDS_OF_ONE_LENGTH];  // bytes 8 to 15, zero past the key
    KeyKind kind[KEYWORDS_OF_ONE_LENGTH];
    size_t count;
  };
  SameLength by_length[KEYWORD_MAX_LENGTH + 1];
  bool valid;  // the list met every rule above
};

// Bytes [from, from + 8) of a key of `length` bytes as one number, the
// first byte lowest; bytes past the key count as zero.
constexpr uint64_t key_word(const char* key, size_t length, size_t from) {
  uint64_t value = 0;
  for (size_t i = from; i < from + 8 && i < length; ++i) {
    value |= static_cast<uint64_t>(static_cast<unsigned char>(key[i])) << (8 * (i - from));
  }
  return value;
}

constexpr size_t key_length(const char* key) {
  size_t length = 0;
  while (key[length] != 0) ++length;
  return length;
}

constexpr bool is_keyword_text(const char* key, size_t length) {
  if (length < 2 || length > KEYWORD_MAX_LENGTH || key[length - 1] != ' ') return false;
  for (size_t i = 0; i < length; ++i) {
    if (key[i] >= 'a' && key[i] <= 'z') return false;
  }
  return true;
}

template <size_t COUNT>
constexpr KeywordTable make_keyword_table(const Keyword (&keywords)[COUNT]) {
  KeywordTable table{};
  table.valid = true;
  for (const Keyword& keyword : keywords) {
    size_t length = key_length(keyword.key);
    if (!is_keyword_text(keyword.key, length)) {
      table.valid = false;
      continue;
    }
    KeywordTable::SameLength& same = table.by_length[length];
    uint64_t low = key_word(keyword.key, length, 0);
    uint64_t high = key_word(keyword.key, length, 8);
    for (size_t i = 0; i < same.count; ++i) {
      if (same.low[i] == low && same.high[i] == high) table.valid = false;
    }
    if (same.count == KEYWORDS_OF_ONE_LENGTH) {
      table.valid = false;
      continue;
    }
    same.low[same.count] = low;
    same.high[same.count] = high;
    same.kind[same.count] = keyword.kind;
    ++same.count;
  }
  return table;
}

// What the key means in `table`, KEY_OTHER for a key that is no keyword.
// The key lies in a buffer with at least 16 readable bytes.
inline KeyKind find_keyword(const KeywordTable& table, const char* key, size_t length) {
  if (length > KEYWORD_MAX_LENGTH) return KEY_OTHER;
  const KeywordTable::SameLength& same = table.by_length[length];
  if (same.count == 0) return KEY_OTHER;
  uint64_t low;
  uint64_t high;
  std::memcpy(&low, key, 8);
  std::memcpy(&high, key + 8, 8);
  if (length < 8) low &= (uint64_t{1} << (8 * length)) - 1;
  high = length <= 8 ? 0 : length < 16 ? high & ((uint64_t{1} << (8 * (length - 8))) - 1) : high;
  for (size_t i = 0; i < same.count; ++i) {
    if (same.low[i] == low && same.high[i] == high) return same.kind[i];
  }
  return KEY_OTHER;
}

}  // namespace marqueth
