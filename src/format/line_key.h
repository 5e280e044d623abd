// LineKey: what the formatter knows of a line's meaning, taken from its
// first word (and, after DO, its second word): the word upper-cased and
// followed by one space, "DO " plus the second word and a space for DO
// lines, " " for a blank line. The first word ends at a space, a line feed
// or the end of the text; a tab does not end it. After DO only spaces are
// skipped before the second word. The key text never exceeds LINE_KEY_SIZE
// bytes with its zero byte; a word too long for it is cut, and a cut key,
// being longer than any keyword, matches none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scan/byte_scan.h"

namespace marqueth {

constexpr size_t LINE_KEY_SIZE = 150;

enum KeyKind : int {
  KEY_OTHER,
  KEY_IF,
  KEY_ELSE,
  KEY_ENDIF,
  KEY_DO_WHILE,
  KEY_ENDDO,
  KEY_DO_CASE,
  KEY_CASE,
  KEY_OTHERWISE,
  KEY_ENDCASE,
  KEY_TEXT,
  KEY_ENDTEXT,
  KEY_AT,  // "@ ": a screen command, whose letters are never converted
};

struct LineKey {
  char text[LINE_KEY_SIZE + LOAD_SLACK];  // zero-terminated
  size_t length;
  KeyKind kind;  // the keyword the text is, or KEY_OTHER
};

// The longest words a key can hold: the key adds one space (and "DO " for
// a second word) and needs its zero byte. Longer words are cut there.
constexpr size_t FIRST_WORD_LIMIT = LINE_KEY_SIZE - 2;
constexpr size_t SECOND_WORD_LIMIT = LINE_KEY_SIZE - 5;

// True for the word DO in any letter case.
bool is_do_word(const char* word, size_t length);

// The key of a line from its deciding word: the first word, or for a DO
// line (`is_do`) the second; the word lies in a buffer with LOAD_SLACK.
void make_key(bool is_do, const char* word, size_t length, LineKey& key);

// The key of a whole trimmed line that lies in a buffer with LOAD_SLACK
// spare bytes: the same key as a LineHead fed with it, found in one go.
void make_key_in_place(const char* trimmed, size_t length, LineKey& key);

// The key of a whole trimmed line, anywhere in memory.
LineKey make_line_key(const char* trimmed, size_t length);

}  // namespace marqueth
