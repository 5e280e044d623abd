// The byte scans of byte_scan.h written one byte at a time: the version
// built where the machine has no SSE2, and the reference that the SSE2
// version is tested against. Same contracts as in byte_scan.h, except that
// nothing past `limit` or `length` is read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scan/line_feed_count.h"

namespace marqueth {
namespace scalar {

inline size_t find_any_of(const char* text, size_t limit, char a, char b, char c, char d) {
  size_t found = 0;
  while (found < limit && text[found] != a && text[found] != b && text[found] != c &&
         text[found] != d) {
    ++found;
  }
  return found;
}

template <size_t N>
inline size_t find_any_in(const char* text, size_t limit, const char (&bytes)[N]) {
  size_t found = 0;
  for (; found < limit; ++found) {
    for (size_t i = 0; i + 1 < N; ++i) {
      if (text[found] == bytes[i]) return found;
    }
  }
  return found;
}

// A mask of the bytes of text[0, 64) equal to `value`: bit i for byte i.
inline uint64_t byte_mask64(const char* text, char value) {
  uint64_t mask = 0;
  for (int index = 0; index < 64; ++index) {
    if (text[index] == value) mask |= uint64_t{1} << index;
  }
  return mask;
}

// A mask of the bytes of text[0, 64) below 32 but 8, 9 and 11.
inline uint64_t control_mask64(const char* text) {
  uint64_t mask = 0;
  for (int index = 0; index < 64; ++index) {
    unsigned char byte = static_cast<unsigned char>(text[index]);
    if (byte < 32 && byte != 8 && byte != '\t' && byte != 11) mask |= uint64_t{1} << index;
  }
  return mask;
}

inline size_t find_either(const char* text, size_t limit, char a, char b) {
  return find_any_of(text, limit, a, b, a, b);
}

inline size_t find_neither(const char* text, size_t limit, char a, char b) {
  size_t found = 0;
  while (found < limit && (text[found] == a || text[found] == b)) ++found;
  return found;
}

// Unlike the SSE2 version, copies exactly `length` bytes.
inline void copy_blocks(char* to, const char* from, size_t length) {
  std::memcpy(to, from, length);
}

// Unlike the SSE2 version, stores exactly `length` bytes.
inline void fill_blocks(char* to, char value, size_t length) { std::memset(to, value, length); }

inline void flip_case(char* to, const char* from, size_t count, char first_letter) {
  for (size_t i = 0; i < count; ++i) {
    if (from[i] >= first_letter && from[i] < first_letter + 26) {
      to[i] = static_cast<char>(from[i] ^ 0x20);
    }
  }
}

inline size_t flip_case_up_to(char* to, const char* from, size_t limit, char first_letter, char a,
                              char b, char c, char d) {
  size_t stop = find_any_of(from, limit, a, b, c, d);
  flip_case(to, from, stop, first_letter);
  return stop;
}

inline LineFeedCount count_line_feeds(const char* text, size_t length, char before) {
  LineFeedCount count{0, 0};
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '\n') continue;
    ++count.line_feeds;
    if ((i > 0 ? text[i - 1] : before) == '\r') ++count.after_returns;
  }
  return count;
}

}  // namespace scalar
}  // namespace marqueth
