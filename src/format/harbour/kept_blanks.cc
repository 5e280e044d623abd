/*
 * Tells whether an unindented statement lost its neighbour's blanks.
 */
#include "format/harbour/kept_blanks.h"

namespace marqueth {

// An empty `before` is never read.
bool lost_neighbour_blanks(size_t own_length, const char* before, size_t before_length) {
  return own_length == 0 && before_length > 0 && before[0] == '\t';
}

}  // namespace marqueth
