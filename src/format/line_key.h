// LineKey: what the formatter knows of a line's meaning, taken from its
// first word (and, after DO, its second word): the word upper-cased and
// followed by one space, "DO " plus the second word and a space for DO
// lines, " " for a blank line. The first word ends at a space, a line feed
// or the end of the text; a tab does not end it. After DO only spaces are
// skipped before the second word. The key text never exceeds LINE_KEY_SIZE
// bytes with its zero byte; a word too long for it is cut, and a cut key,
// being longer than any keyword, matches none.
//
// LineHead builds a key from the bytes of a line as they arrive, which may be
// in several pieces. While the head (the words of the key, and the spaces
// after DO) lies in the current piece it is only pointed at; where a piece
// ends inside it, its words are kept in the head's own buffer, so that they
// can be written once the key, and with it the line's indentation, is known.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/byte_scan.h"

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

enum HeadStage : int { HEAD_FIRST_WORD, HEAD_DO_SPACES, HEAD_SECOND_WORD, HEAD_COMPLETE };

struct LineHead {
  // The words as they stand in the line: in the piece being fed, or kept.
  const char* first_word;
  size_t first_word_length;
  const char* second_word;  // after DO only
  size_t second_word_length;
  uint64_t spaces_after_do;  // written back between the two words
  int is_do;
  int stage;  // a HeadStage
  char kept[LINE_KEY_SIZE + LOAD_SLACK];
};

void start_head(LineHead& head);
// Takes the bytes of the trimmed line that belong to the head, from the
// start of `text`; returns how many it took. The byte that ends the head
// (a space or line feed) is not taken, except the spaces after DO. The head
// may point into `text` until the next feed_head or start_head.
size_t feed_head(LineHead& head, const char* text, size_t length);
// The line has no further bytes: whatever the head holds is complete.
void finish_head(LineHead& head);
void make_key_from_head(const LineHead& head, LineKey& key);

// The key of a whole trimmed line that lies in a buffer with LOAD_SLACK
// spare bytes: the same key as a LineHead fed with it, found in one go.
void make_key_in_place(const char* trimmed, size_t length, LineKey& key);

// The key of a whole trimmed line, anywhere in memory.
LineKey make_line_key(const char* trimmed, size_t length);

}  // namespace marqueth
