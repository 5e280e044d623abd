// LineKey: what the formatter knows of a line's meaning, taken from its
// first word (and, after DO, its second word): the word upper-cased and
// followed by one space, "DO " plus the second word and a space for DO
// lines, " " for a blank line. The first word ends at a space, a line feed
// or the end of the text; a tab does not end it. After DO only spaces are
// skipped before the second word. The key text never exceeds LINE_KEY_SIZE
// bytes with its zero byte; a word too long for it is cut, and a cut key,
// being longer than any keyword, matches none. `kind` is the key's meaning
// in the dBase keyword table.
#pragma once

#include <cstddef>

#include "format/key_kind.h"
#include "scan/load_slack.h"

namespace marqueth {

constexpr size_t LINE_KEY_SIZE = 150;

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

// The key of a line from its first character on (its leading blanks
// removed). The text lies in a buffer with LOAD_SLACK readable bytes behind
// it; the key depends on at most its first LINE_KEY_SIZE bytes once a run
// of spaces after DO is counted as one.
void make_line_key(const char* trimmed, size_t length, LineKey& key);

}  // namespace marqueth
