#include "format/harbour/harbour_keywords.h"

#include <cstring>

#include "format/keyword_table.h"

namespace marqueth {

namespace {

// Every accepted form of every keyword, by a hash of its bytes, in a table
// a good deal larger than the forms (open addressing, looked on from the
// hashed place to the first empty one).
constexpr size_t WORD_PLACES = 256;

struct HarbourWordTable {
  uint64_t low[WORD_PLACES];    // bytes 0 to 7 of the form
  uint64_t high[WORD_PLACES];   // bytes 8 to 15, zero past it
  uint8_t length[WORD_PLACES];  // 0: an empty place
  HarbourWord meaning[WORD_PLACES];
  bool valid;  // every form fits, none twice
};

constexpr size_t word_place(uint64_t low, size_t length) {
  return static_cast<size_t>(((low * 0x9E3779B97F4A7C15ULL) >> 56) ^ length) % WORD_PLACES;
}

constexpr HarbourWordTable make_word_table() {
  HarbourWordTable table{};
  table.valid = true;
  size_t forms = 0;
  for (const HarbourKeyword& keyword : HARBOUR_KEYWORDS) {
    size_t full = key_length(keyword.word);
    if (full > HARBOUR_WORD_MAX || keyword.shortest == 0 || keyword.shortest > full) {
      table.valid = false;
      continue;
    }
    for (size_t length = keyword.shortest; length <= full; ++length) {
      uint64_t low = key_word(keyword.word, length, 0);
      uint64_t high = key_word(keyword.word, length, 8);
      size_t place = word_place(low, length);
      while (table.length[place] != 0) {
        if (table.length[place] == length && table.low[place] == low && table.high[place] == high) {
          table.valid = false;  // one form, two keywords
        }
        place = (place + 1) % WORD_PLACES;
      }
      table.low[place] = low;
      table.high[place] = high;
      table.length[place] = static_cast<uint8_t>(length);
      table.meaning[place] = keyword.meaning;
      ++forms;
    }
  }
  // Half full at most, so that a word of no keyword meets an empty place soon.
  if (2 * forms > WORD_PLACES) table.valid = false;
  return table;
}

constexpr HarbourWordTable WORD_TABLE = make_word_table();
static_assert(WORD_TABLE.valid, "every keyword form fits the table, and none means two keywords");

}  // namespace

HarbourWord find_harbour_word(const char* upper, size_t length) {
  if (length == 0 || length > HARBOUR_WORD_MAX) return HW_NONE;
  char bytes[16] = {};
  std::memcpy(bytes, upper, length);
  uint64_t low = 0;
  uint64_t high = 0;
  // The first byte lowest, as key_word packs them.
  for (size_t i = 0; i < 8; ++i) {
    low |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    high |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[8 + i])) << (8 * i);
  }
  return find_packed_harbour_word(low, high, length);
}

HarbourWord find_packed_harbour_word(uint64_t low, uint64_t high, size_t length) {
  for (size_t place = word_place(low, length); WORD_TABLE.length[place] != 0;
       place = (place + 1) % WORD_PLACES) {
    if (WORD_TABLE.length[place] == length && WORD_TABLE.low[place] == low &&
        WORD_TABLE.high[place] == high) {
      return WORD_TABLE.meaning[place];
    }
  }
  return HW_NONE;
}

}  // namespace marqueth
