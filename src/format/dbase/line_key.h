// LineKey: what the formatter knows of a line's meaning, taken from its
// first word (and, after DO, its second word). The key is the word
// upper-cased and followed by one space, "DO " plus the second word and a
// space for DO lines, " " for a blank line; what counts is which keyword of
// the dBase table it is, if any. The first word ends at a space, a line
// feed or the end of the text; a tab does not end it. After DO only spaces
// are skipped before the second word. The key's text itself is never
// built: its meaning is worked out from the words where they stand.
#pragma once

#include <cstddef>

#include "format/dbase/dbase_keywords.h"
#include "format/key_kind.h"

namespace marqueth {

struct LineKey {
  KeyKind kind;  // the keyword the key is, or KEY_OTHER
};

// True for the word DO in any letter case.
bool is_do_word(const char* word, size_t length);

// make_line_key for a line whose first byte may start a keyword.
void make_keyword_key(const char* trimmed, size_t length, LineKey& key);

// The key of a line from its first character on (its leading blanks
// removed). The text lies in a buffer with LOAD_SLACK readable bytes behind
// it; the key depends on at most its first 2 * KEYWORD_MAX_LENGTH bytes
// once a run of spaces after DO is counted as one. Most lines are told
// from keywords by their first byte, inline in the line loop.
inline void make_line_key(const char* trimmed, size_t length, LineKey& key) {
  if (length == 0 || !may_be_keyword(DBASE_KEYWORD_TABLE, trimmed[0])) {
    key.kind = KEY_OTHER;
    return;
  }
  make_keyword_key(trimmed, length, key);
}

}  // namespace marqueth
