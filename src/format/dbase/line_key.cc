#include "format/dbase/line_key.h"

#include <cstring>

#include "format/ascii_text.h"
#include "format/dbase/dbase_keywords.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

// The length of the word at `text`: up to a space, a line feed, the end of
// the text or `limit`.
size_t word_length(const char* text, size_t length, size_t limit) {
  return find_either(text, length < limit ? length : limit, ' ', '\n');
}

constexpr uint64_t EACH_BYTE = 0x0101010101010101ULL;

// The letters a to z of eight bytes in upper case, all at once: a byte's
// top bit marks it as a lower-case letter, and moved down to the case bit
// (0x20) it clears that.
uint64_t upper_case_bytes(uint64_t bytes) {
  uint64_t low_seven = bytes & (0x7F * EACH_BYTE);
  uint64_t from_a = low_seven + (0x80 - 'a') * EACH_BYTE;
  uint64_t past_z = low_seven + (0x80 - 'z' - 1) * EACH_BYTE;
  uint64_t lower_case = from_a & ~past_z & ~bytes & (0x80 * EACH_BYTE);
  return bytes ^ (lower_case >> 2);
}

uint64_t first_bytes(uint64_t bytes, size_t count) {
  return count >= 8 ? bytes : bytes & ((uint64_t{1} << (8 * count)) - 1);
}

// The key that the word makes, with its space, in the form the keyword table
// compares; worked out from the word where it stands in the line, which is
// read in whole words (it lies in a buffer with slack).
[[gnu::always_inline]] inline KeyWords key_words_of(const char* word, size_t length) {
  KeyWords key{0, 0, length + 1};
  if (key.length > KEYWORD_MAX_LENGTH) return key;
  uint64_t low;
  uint64_t high;
  std::memcpy(&low, word, 8);
  std::memcpy(&high, word + 8, 8);
  key.low = upper_case_bytes(first_bytes(low, length));
  key.high = length <= 8 ? 0 : upper_case_bytes(first_bytes(high, length - 8));
  if (length < 8) {
    key.low |= uint64_t{' '} << (8 * length);
  } else {
    key.high |= uint64_t{' '} << (8 * (length - 8));
  }
  return key;
}

// "DO " as the first bytes of a key.
constexpr uint64_t DO_AND_SPACE = 0x204F44;

// "DO " in front of a key.
KeyWords after_do(const KeyWords& word) {
  return {DO_AND_SPACE | word.low << 24, word.low >> 40 | word.high << 24, word.length + 3};
}

// The keyword of a line whose first word is DO: "DO " and its second
// word. Never inlined, so that it leaves the usual lookup short.
[[gnu::noinline]] KeyKind do_keyword(const char* trimmed, size_t length) {
  // Only spaces lead to the second word; a line feed or the end leaves it empty.
  size_t start = 2 + find_neither(trimmed + 2, length - 2, ' ', ' ');
  size_t second = word_length(trimmed + start, length - start, KEYWORD_MAX_LENGTH);
  return find_keyword(DBASE_KEYWORD_TABLE, after_do(key_words_of(trimmed + start, second)));
}

// The keyword of a first word of 8 bytes or more (no DO), in a call of its
// own for the same reason.
[[gnu::noinline]] KeyKind long_word_keyword(const char* trimmed, size_t first) {
  return find_keyword(DBASE_KEYWORD_TABLE, key_words_of(trimmed, first));
}

}  // namespace

bool is_do_word(const char* word, size_t length) {
  return length == 2 && ascii_upper(word[0]) == 'D' && ascii_upper(word[1]) == 'O';
}

void make_keyword_key(const char* trimmed, size_t length, LineKey& key) {
  // A word as long as the longest keyword with its space is no keyword:
  // only that many bytes of a word are ever looked at.
  size_t first = word_length(trimmed, length, KEYWORD_MAX_LENGTH);
  if (first >= 8) {
    key.kind = long_word_keyword(trimmed, first);
    return;
  }
  // The word DO in any case is the key "DO " once upper-cased (no longer
  // word has a space as its third byte): one test, rarely true, instead of
  // three on its bytes.
  KeyWords words = key_words_of(trimmed, first);
  if (words.low != DO_AND_SPACE) {
    key.kind = find_keyword(DBASE_KEYWORD_TABLE, words);
    return;
  }
  key.kind = do_keyword(trimmed, length);
}

}  // namespace marqueth
