// KeywordTable: the keys of a dialect that mean something to the formatter,
// found by their text. A dialect lists its keywords once, as an array of
// Keyword (the key's text, upper case and ending in one space, and what it
// means); make_keyword_table turns the list into a
// table at compile time and checks it there: every key short enough, in
// upper case, ending in its space, none twice, and few enough alike. A
// lookup compares the key, as two 8-byte words, only with the few keywords
// of its length that start with a byte like its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "format/key_kind.h"

namespace marqueth {

struct Keyword {
  const char* key;  // e.g. "DO WHILE "
  KeyKind kind;
};

constexpr size_t KEYWORD_MAX_LENGTH = 16;  // a key's bytes, its space counted
// Keys are filed by their length and the low two bits of their first byte;
// each slot holds a few, all compared at once without a branch.
constexpr size_t KEYWORD_SLOTS = 4 * (KEYWORD_MAX_LENGTH + 1);
constexpr size_t KEYWORDS_IN_A_SLOT = 4;

struct KeywordTable {
  struct Slot {
    uint64_t low[KEYWORDS_IN_A_SLOT];   // bytes 0 to 7 of each key
    uint64_t high[KEYWORDS_IN_A_SLOT];  // bytes 8 to 15, zero past the key
    KeyKind kind[KEYWORDS_IN_A_SLOT];   // KEY_OTHER where no key is filed
    size_t count;
  };
  Slot slots[KEYWORD_SLOTS];
  // Bit b of word b / 64: some keyword starts with byte b, in either case.
  uint64_t first_bytes[4];
  size_t fullest_slot;  // the most keys any slot holds: the places a lookup compares
  bool valid;           // the list met every rule above
};

constexpr size_t keyword_slot(uint64_t low, size_t length) { return 4 * length + (low & 3); }
static_assert(KEY_OTHER == 0, "an empty place in a slot adds nothing to a lookup");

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
    uint64_t low = key_word(keyword.key, length, 0);
    uint64_t high = key_word(keyword.key, length, 8);
    KeywordTable::Slot& slot = table.slots[keyword_slot(low, length)];
    for (size_t i = 0; i < slot.count; ++i) {
      if (slot.low[i] == low && slot.high[i] == high) table.valid = false;
    }
    if (slot.count == KEYWORDS_IN_A_SLOT) {
      table.valid = false;
      continue;
    }
    for (unsigned char first : {static_cast<unsigned char>(keyword.key[0]),
                                static_cast<unsigned char>(keyword.key[0] | 0x20)}) {
      // Only A to Z have a lower case; "@" and the like stand for themselves.
      if (first != static_cast<unsigned char>(keyword.key[0]) &&
          (keyword.key[0] < 'A' || keyword.key[0] > 'Z')) {
        continue;
      }
      table.first_bytes[first / 64] |= uint64_t{1} << (first % 64);
    }
    slot.low[slot.count] = low;
    slot.high[slot.count] = high;
    slot.kind[slot.count] = keyword.kind;
    ++slot.count;
    if (slot.count > table.fullest_slot) table.fullest_slot = slot.count;
  }
  return table;
}

// A key of at most KEYWORD_MAX_LENGTH bytes as two 8-byte words, the first
// byte lowest, zero past the key: the form in which keys are compared.
struct KeyWords {
  uint64_t low;
  uint64_t high;
  size_t length;
};

// False when no keyword of `table` starts with `first`, the first byte of
// a line's word: most lines are then told from keywords at once.
inline bool may_be_keyword(const KeywordTable& table, char first) {
  unsigned char byte = static_cast<unsigned char>(first);
  return (table.first_bytes[byte / 64] >> (byte % 64) & 1) != 0;
}

// What the key means in `table`, KEY_OTHER for a key that is no keyword.
// An empty place in a slot holds zero words, which no key of its length
// has, and KEY_OTHER.
inline KeyKind find_keyword(const KeywordTable& table, const KeyWords& key) {
  if (key.length > KEYWORD_MAX_LENGTH) return KEY_OTHER;
  const KeywordTable::Slot& slot = table.slots[keyword_slot(key.low, key.length)];
  // Arithmetic, not comparisons and jumps: which keyword a line has is
  // what a branch predictor cannot guess. A table known when the lookup is
  // compiled has only the places its fullest slot fills compared.
  unsigned kind = KEY_OTHER;
  for (size_t i = 0; i < KEYWORDS_IN_A_SLOT && i < table.fullest_slot; ++i) {
    uint64_t difference = (slot.low[i] ^ key.low) | (slot.high[i] ^ key.high);
    unsigned same = static_cast<unsigned>(difference == 0);
    kind |= static_cast<unsigned>(slot.kind[i]) & (0u - same);
  }
  return static_cast<KeyKind>(kind);
}

}  // namespace marqueth
