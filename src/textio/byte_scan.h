// Scans over runs of bytes, sixteen at a time where the machine allows and
// one at a time for the last few. Each scan looks at text[0, limit) and
// nothing past it, and returns the index of the first byte it looks for, or
// `limit` if there is none.
#pragma once

#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace marqueth {

#ifdef __SSE2__
// The first index whose byte `matches` (a mask of 16 bytes) finds, in whole
// blocks of 16; where the blocks end without a find, `*scanned` tells how
// far they went.
template <typename Matcher>
inline size_t scan_blocks(const char* text, size_t limit, Matcher matches, size_t* scanned) {
  size_t offset = 0;
  for (; offset + 16 <= limit; offset += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + offset));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(matches(bytes)));
    if (mask != 0) return offset + static_cast<size_t>(__builtin_ctz(mask));
  }
  *scanned = offset;
  return limit;
}

inline __m128i byte_is(__m128i bytes, char value) {
  return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(value));
}
#endif

// The first of the four bytes `a`, `b`, `c`, `d`.
inline size_t find_any_of(const char* text, size_t limit, char a, char b, char c, char d) {
  size_t found = 0;
#ifdef __SSE2__
  size_t in_blocks = scan_blocks(
      text, limit,
      [=](__m128i bytes) {
        return _mm_or_si128(_mm_or_si128(byte_is(bytes, a), byte_is(bytes, b)),
                            _mm_or_si128(byte_is(bytes, c), byte_is(bytes, d)));
      },
      &found);
  if (in_blocks < limit) return in_blocks;
#endif
  while (found < limit && text[found] != a && text[found] != b && text[found] != c &&
         text[found] != d) {
    ++found;
  }
  return found;
}

// The first of the two bytes `a` and `b`.
inline size_t find_either(const char* text, size_t limit, char a, char b) {
  return find_any_of(text, limit, a, b, a, b);
}

// The first byte that is neither `a` nor `b`.
inline size_t find_neither(const char* text, size_t limit, char a, char b) {
  size_t found = 0;
#ifdef __SSE2__
  size_t in_blocks = scan_blocks(
      text, limit,
      [=](__m128i bytes) {
        __m128i either = _mm_or_si128(byte_is(bytes, a), byte_is(bytes, b));
        return _mm_xor_si128(either, _mm_set1_epi8(-1));
      },
      &found);
  if (in_blocks < limit) return in_blocks;
#endif
  while (found < limit && (text[found] == a || text[found] == b)) ++found;
  return found;
}

}  // namespace marqueth
