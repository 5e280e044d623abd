// LineHead builds a line's key from the bytes of the line as they arrive,
// which may be in several pieces. While the head (the words of the key,
// and the spaces after DO) lies in the current piece it is only pointed
// at; where a piece ends inside it, its words are kept in the head's own
// buffer, so that they can be written once the key, and with it the line's
// indentation, is known. It gives the same key as make_key_in_place on the
// whole line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/line_key.h"
#include "scan/byte_scan.h"

namespace marqueth {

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

}  // namespace marqueth
