// The byte scans of byte_scan.h, sixteen bytes at a time with SSE2: each
// block of 16 is compared with the bytes looked for in a few vector
// instructions, and the first match is the lowest set bit of the mask that
// _mm_movemask_epi8 makes of the comparison. The loads and stores cover
// whole blocks, so they may reach up to LOAD_SLACK - 1 bytes past the end.
#pragma once

#ifdef __SSE2__

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "scan/byte_scan_scalar.h"
#include "scan/line_feed_count.h"
#include "scan/load_slack.h"

namespace marqueth {
namespace sse2 {

// The first index below `limit` whose byte `matches` (a mask of 16 bytes)
// finds, or `limit`; BLOCKS blocks of 16 a step.
template <int BLOCKS, typename Matcher>
inline size_t scan_blocks(const char* text, size_t limit, Matcher matches) {
  static_assert(BLOCKS * 16 <= LOAD_SLACK, "a step reads within the slack");
  for (size_t offset = 0; offset < limit; offset += 16 * BLOCKS) {
    uint64_t mask = 0;
    for (int block = 0; block < BLOCKS; ++block) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + offset + 16 * block));
      mask |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(matches(bytes))))
              << (16 * block);
    }
    if (mask != 0) {
      size_t found = offset + static_cast<size_t>(__builtin_ctzll(mask));
      return found < limit ? found : limit;
    }
  }
  return limit;
}

inline __m128i byte_is(__m128i bytes, char value) {
  return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(value));
}

// 64 bytes a step, so that most lines take one well-predicted step.
inline size_t find_any_of(const char* text, size_t limit, char a, char b, char c, char d) {
  return scan_blocks<4>(text, limit, [=](__m128i bytes) {
    return _mm_or_si128(_mm_or_si128(byte_is(bytes, a), byte_is(bytes, b)),
                        _mm_or_si128(byte_is(bytes, c), byte_is(bytes, d)));
  });
}

// One compare a byte of the set, 16 bytes a step: the rest of a line after
// a string is often shorter than that.
template <size_t N>
inline size_t find_any_in(const char* text, size_t limit, const char (&bytes)[N]) {
  return scan_blocks<1>(text, limit, [&](__m128i block) {
    __m128i found = _mm_setzero_si128();
    for (size_t i = 0; i + 1 < N; ++i) found = _mm_or_si128(found, byte_is(block, bytes[i]));
    return found;
  });
}

inline size_t find_either(const char* text, size_t limit, char a, char b) {
  return scan_blocks<1>(text, limit, [=](__m128i bytes) {
    return _mm_or_si128(byte_is(bytes, a), byte_is(bytes, b));
  });
}

// A mask of the bytes of text[0, 64) equal to `value`: bit i for byte i.
inline uint64_t byte_mask64(const char* text, char value) {
  uint64_t mask = 0;
  for (int block = 0; block < 4; ++block) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * block));
    mask |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(byte_is(bytes, value))))
            << (16 * block);
  }
  return mask;
}

// A mask of the control bytes of text[0, 64) but 8, 9 and 11: flipping
// the bits 0x96 takes the bytes below 32 to the signed bytes -128 to -97,
// 8, 9 and 11 to -98, -97 and -99 and the others below -99; every byte
// from 32 on lands above -97.
inline uint64_t control_mask64(const char* text) {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x96));
  const __m128i bound = _mm_set1_epi8(-99);
  uint64_t mask = 0;
  for (int block = 0; block < 4; ++block) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * block));
    __m128i found = _mm_cmpgt_epi8(bound, _mm_xor_si128(bytes, flip));
    mask |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found))) << (16 * block);
  }
  return mask;
}

inline size_t find_neither(const char* text, size_t limit, char a, char b) {
  return scan_blocks<1>(text, limit, [=](__m128i bytes) {
    __m128i either = _mm_or_si128(byte_is(bytes, a), byte_is(bytes, b));
    return _mm_xor_si128(either, _mm_set1_epi8(-1));
  });
}

// Four loads and four stores of 16 bytes a step: a plain copy of 64 bytes
// would be compiled into a string move, slow to start for so few bytes.
inline void copy_blocks(char* to, const char* from, size_t length) {
  for (size_t done = 0; done < length; done += 64) {
    const __m128i* source = reinterpret_cast<const __m128i*>(from + done);
    __m128i* target = reinterpret_cast<__m128i*>(to + done);
    __m128i first = _mm_loadu_si128(source);
    __m128i second = _mm_loadu_si128(source + 1);
    __m128i third = _mm_loadu_si128(source + 2);
    __m128i fourth = _mm_loadu_si128(source + 3);
    _mm_storeu_si128(target, first);
    _mm_storeu_si128(target + 1, second);
    _mm_storeu_si128(target + 2, third);
    _mm_storeu_si128(target + 3, fourth);
  }
}

// Four stores of one register a step, no loads.
inline void fill_blocks(char* to, char value, size_t length) {
  const __m128i bytes = _mm_set1_epi8(value);
  for (size_t done = 0; done < length; done += 64) {
    __m128i* target = reinterpret_cast<__m128i*>(to + done);
    _mm_storeu_si128(target, bytes);
    _mm_storeu_si128(target + 1, bytes);
    _mm_storeu_si128(target + 2, bytes);
    _mm_storeu_si128(target + 3, bytes);
  }
}

// The bytes of one block of 16 that are one of the 26 letters from
// `first_letter` on, as -1, 0 for the others: moved so that the letters
// land on the 26 lowest signed bytes, one signed compare tells them.
inline __m128i letters_from(__m128i bytes, char first_letter) {
  __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(-128 - first_letter)));
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(-128 + 26));
}

// Case bits (0x20) for the first `count` of 32 bytes, 0 for the rest:
// CASE_BITS_UP_TO + 32 - count, read as 32 bytes.
alignas(64) inline constexpr char CASE_BITS_UP_TO[64] = {
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};

// The bytes of one block of 16 among `a`, `b`, `c`, `d`.
inline __m128i any_of_four(__m128i bytes, char a, char b, char c, char d) {
  return _mm_or_si128(_mm_or_si128(byte_is(bytes, a), byte_is(bytes, b)),
                      _mm_or_si128(byte_is(bytes, c), byte_is(bytes, d)));
}

// Two blocks of 16 a step, flipped up to the first byte looked for among
// their 32, and the first step that holds one is the last: most lines of
// a program end within the first step, which then ends the loop as the
// branch expects. A step is stored whole, the bytes of `from` past the
// flipped ones with it (which `to` holds already, up to `limit`; past it,
// within the slack).
inline size_t flip_case_up_to(char* to, const char* from, size_t limit, char first_letter, char a,
                              char b, char c, char d) {
  for (size_t done = 0; done < limit; done += 32) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done + 16));
    // A bit past the step: no byte found flips all 32.
    uint64_t stops = static_cast<uint64_t>(
                         static_cast<unsigned>(_mm_movemask_epi8(any_of_four(low, a, b, c, d)))) |
                     static_cast<uint64_t>(
                         static_cast<unsigned>(_mm_movemask_epi8(any_of_four(high, a, b, c, d))))
                         << 16 |
                     uint64_t{1} << 32;
    size_t count = static_cast<size_t>(__builtin_ctzll(stops));
    size_t left = limit - done;
    if (count > left) count = left;
    const char* case_bits = CASE_BITS_UP_TO + 32 - count;
    __m128i low_bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(case_bits));
    __m128i high_bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(case_bits + 16));
    low = _mm_xor_si128(low, _mm_and_si128(letters_from(low, first_letter), low_bits));
    high = _mm_xor_si128(high, _mm_and_si128(letters_from(high, first_letter), high_bits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done + 16), high);
    if (count < 32) return done + count;
  }
  return limit;
}

// The sum of the 16 byte counters of `counters`.
inline uint64_t sum_of_bytes(__m128i counters) {
  __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
  return static_cast<uint64_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// Whole blocks of 16 only, the rest a byte at a time: nothing past
// `length` is read, so that any buffer will do. Each block adds its
// matches to byte counters (a match compares as -1), summed before they
// can reach 256; the carriage returns are shifted a byte on, the last of
// a block into the next, to stand over the line feeds after them.
inline LineFeedCount count_line_feeds(const char* text, size_t length, char before) {
  constexpr size_t BLOCKS_PER_SUM = 255;
  LineFeedCount count{0, 0};
  __m128i returns_before =
      _mm_setr_epi8(before == '\r' ? -1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  size_t done = 0;
  while (done + 16 <= length) {
    __m128i feeds_counted = _mm_setzero_si128();
    __m128i pairs_counted = _mm_setzero_si128();
    for (size_t block = 0; block < BLOCKS_PER_SUM && done + 16 <= length; ++block, done += 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + done));
      __m128i feeds = byte_is(bytes, '\n');
      __m128i returns = byte_is(bytes, '\r');
      __m128i after_returns = _mm_or_si128(_mm_slli_si128(returns, 1), returns_before);
      returns_before = _mm_srli_si128(returns, 15);
      feeds_counted = _mm_sub_epi8(feeds_counted, feeds);
      pairs_counted = _mm_sub_epi8(pairs_counted, _mm_and_si128(feeds, after_returns));
    }
    count.line_feeds += sum_of_bytes(feeds_counted);
    count.after_returns += sum_of_bytes(pairs_counted);
  }
  LineFeedCount rest =
      scalar::count_line_feeds(text + done, length - done, done > 0 ? text[done - 1] : before);
  count.line_feeds += rest.line_feeds;
  count.after_returns += rest.after_returns;
  return count;
}

}  // namespace sse2
}  // namespace marqueth

#endif  // __SSE2__
