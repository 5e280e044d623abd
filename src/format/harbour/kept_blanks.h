// Blanks of a file whose lines keep their own columns (--line-columns=keep):
// its maintainers' columns follow no step, so each line's blanks are written
// as they are. One move is still plain in such a file, in tabs: a statement
// at column 0 at the level of the statement before it, which stands a tab
// in, lost its blanks and takes that one's back; the lines that continue it
// move with it. Neighbours a tab apart at one level are the maintainers'
// own in such files, and are kept. The record is plain and zeroed with the
// harbour state; nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace marqueth {

// Blanks longer than this are not followed: no statement takes them back.
constexpr size_t KEPT_BLANKS_LONGEST = 32;

struct KeptBlanks {
  char before[KEPT_BLANKS_LONGEST];  // the last statement's blanks, as written
  size_t before_length;
  int64_t before_indent;  // its level, in the rules' columns
  bool has_before;        // it is a statement that a neighbour may follow
  bool moves;             // the statement being written took them back
};

// A statement with `own_length` blanks lost those of its neighbour,
// `before`: it has none, and they start with a tab.
inline bool lost_neighbour_blanks(size_t own_length, const char* before, size_t before_length) {
  return own_length == 0 && before_length > 0 && before[0] == '\t';
}

}  // namespace marqueth
