// The byte classes and letter case that the formatter's scans share: ASCII
// only, since code's keywords and names are ASCII and every other byte is
// left as it stands.
#pragma once

#include <cstddef>
#include <string_view>

namespace marqueth {

// The bytes of words (letters, digits, _), as a table made at compile
// time: one load a byte on the scans' hottest path instead of four ranges.
struct WordByteTable {
  bool is_word[256];
};

constexpr WordByteTable make_word_byte_table() {
  WordByteTable table{};
  for (int c = 0; c < 256; ++c) {
    table.is_word[c] =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  }
  return table;
}

inline constexpr WordByteTable WORD_BYTES = make_word_byte_table();

inline bool is_word_byte(char c) { return WORD_BYTES.is_word[static_cast<unsigned char>(c)]; }

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

inline char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the word text[start, end) is `upper_word` (upper case), in any
// case. The length is told first, known at compile time for a literal:
// most words are of another.
inline bool upper_word_is(const char* text, size_t start, size_t end, std::string_view upper_word) {
  if (upper_word.size() != end - start) return false;
  for (size_t i = start; i < end; ++i) {
    if (ascii_upper(text[i]) != upper_word[i - start]) return false;
  }
  return true;
}

inline char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first byte at or after `position` that is no blank.
inline size_t skip_blanks(const char* text, size_t length, size_t position) {
  while (position < length && is_blank(text[position])) ++position;
  return position;
}

// The first byte at or after `position` that is no word byte.
inline size_t word_end(const char* text, size_t length, size_t position) {
  while (position < length && is_word_byte(text[position])) ++position;
  return position;
}

}  // namespace marqueth
