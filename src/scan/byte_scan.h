// Scans and copies over runs of bytes, the hot loops of the line path. Each
// scan looks for bytes in text[0, limit) and returns the index of the first
// byte it looks for, or `limit` if there is none. Where the machine has SSE2
// they work sixteen bytes at a time (byte_scan_sse2.h) and may read, and
// the copies write, up to LOAD_SLACK - 1 bytes past the end, so every buffer
// they work on carries LOAD_SLACK spare bytes; elsewhere the plain loops of
// byte_scan_scalar.h do the same job.
#pragma once

#include <cstddef>
#include <cstring>

#include "scan/byte_scan_scalar.h"
#include "scan/byte_scan_sse2.h"
#include "scan/load_slack.h"

namespace marqueth {

#ifdef __SSE2__
namespace fastest = sse2;
#else
namespace fastest = scalar;
#endif

// The first of the four bytes `a`, `b`, `c`, `d`.
inline size_t find_any_of(const char* text, size_t limit, char a, char b, char c, char d) {
  return fastest::find_any_of(text, limit, a, b, c, d);
}

// The first of the bytes of `bytes`, a string literal (its closing zero is
// not looked for).
template <size_t N>
inline size_t find_any_in(const char* text, size_t limit, const char (&bytes)[N]) {
  return fastest::find_any_in(text, limit, bytes);
}

// The first of the two bytes `a` and `b`.
inline size_t find_either(const char* text, size_t limit, char a, char b) {
  return fastest::find_either(text, limit, a, b);
}

// The first byte that is neither `a` nor `b`.
inline size_t find_neither(const char* text, size_t limit, char a, char b) {
  return fastest::find_neither(text, limit, a, b);
}

// The bytes of text[0, 64) equal to `value`, as a mask (bit i for byte
// i), for a walk that takes many short lines from one block. It reads the
// 64 bytes whatever the machine.
inline uint64_t byte_mask64(const char* text, char value) {
  return fastest::byte_mask64(text, value);
}

// The control bytes of text[0, 64), those below 32 but the backspace, the
// tab and the vertical tab, as a mask in the same way: the set that the
// SSE2 version finds in two instructions a block.
inline uint64_t control_mask64(const char* text) { return fastest::control_mask64(text); }

// Flips the letter case of the bytes of from[0, limit) that are one of the
// 26 letters from `first_letter` on ('a' makes them upper case, 'A' lower
// case), but only up to the first of the bytes `a`, `b`, `c`, `d`, and
// returns that byte's index, or `limit`: the scan and the flip in one pass.
// The flipped bytes go to `to`, which holds a copy of `from` already (or is
// `from`); the bytes from the one found on keep their values there. The
// bytes are read from `from`, so that a copy just stored to `to` is not
// read back.
inline size_t flip_case_up_to(char* to, const char* from, size_t limit, char first_letter, char a,
                              char b, char c, char d) {
  return fastest::flip_case_up_to(to, from, limit, first_letter, a, b, c, d);
}

// The line feeds of text[0, length), and how many of them follow a
// carriage return (`before` is the byte before the text). Unlike the
// scans above, it reads nothing past `length`.
inline LineFeedCount count_line_feeds(const char* text, size_t length, char before) {
  return fastest::count_line_feeds(text, length, before);
}

// Copies `length` bytes in blocks of 64, so that most lines take one
// well-predicted step: up to LOAD_SLACK - 1 bytes past the end may be read
// from `from` and written to `to`.
inline void copy_blocks(char* to, const char* from, size_t length) {
  fastest::copy_blocks(to, from, length);
}

// Stores `value` in to[0, length) in blocks of 64, as copy_blocks copies:
// up to LOAD_SLACK - 1 bytes past the end may be written.
inline void fill_blocks(char* to, char value, size_t length) {
  fastest::fill_blocks(to, value, length);
}

}  // namespace marqueth
