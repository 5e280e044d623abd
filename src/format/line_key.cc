#include "format/line_key.h"

#include <cstring>

#include "format/dbase_keywords.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length of the word at `text`: up to a space, a line feed, the end of
// the text or `limit`.
size_t word_length(const char* text, size_t length, size_t limit) {
  return find_either(text, length < limit ? length : limit, ' ', '\n');
}

}  // namespace

bool is_do_word(const char* word, size_t length) {
  return length == 2 && upper(word[0]) == 'D' && upper(word[1]) == 'O';
}

void make_line_key(const char* trimmed, size_t length, LineKey& key) {
  const char* word = trimmed;
  size_t deciding_length = word_length(trimmed, length, FIRST_WORD_LIMIT);
  key.length = 0;
  if (is_do_word(trimmed, deciding_length)) {
    std::memcpy(key.text, "DO ", 3);
    key.length = 3;
    // Only spaces lead to the second word; a line feed or the end leaves it empty.
    size_t start = 2 + find_neither(trimmed + 2, length - 2, ' ', ' ');
    word = trimmed + start;
    deciding_length = word_length(word, length - start, SECOND_WORD_LIMIT);
  }
  // The bytes copied past the word are overwritten or cut off by the length.
  copy_flipping_case(key.text + key.length, word, deciding_length, 'a');
  key.length += deciding_length;
  key.text[key.length++] = ' ';
  key.text[key.length] = 0;
  key.kind = find_keyword(DBASE_KEYWORD_TABLE, key.text, key.length);
}

}  // namespace marqueth
