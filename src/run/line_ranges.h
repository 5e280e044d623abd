// LineRanges: the lines of "--lines=FROM:TO" (given once or more), counted
// from 1 in the file as read, both ends included. Only these lines take
// their formatted text; every other byte of the file stays. Read from the
// command line once; after normalise_line_ranges they are sorted by their
// first line and no two overlap or touch, so that a walk through the file
// needs to look at one range at a time. At most MOST_LINE_RANGES are
// held, in the record itself: nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace marqueth {

struct LineRange {
  uint64_t first;
  uint64_t last;  // first <= last
};

// More than a command line of ranges holds in practice.
constexpr size_t MOST_LINE_RANGES = 4096;

struct LineRanges {
  LineRange ranges[MOST_LINE_RANGES];
  size_t count = 0;
};

// Adds `range`; false where MOST_LINE_RANGES are held already.
bool add_line_range(LineRanges& lines, LineRange range);

// Reads "FROM:TO", two whole numbers in plain decimal digits with
// 1 <= FROM <= TO; false for anything else.
bool read_line_range(const char* text, LineRange& range);

void normalise_line_ranges(LineRanges& lines);

// A walk through the lines of a file in order, from line 1.
struct LineRangeWalk {
  const LineRanges* lines;
  size_t next;  // the first range that does not end before the line
};

// Whether line `number` is in a range; `number` grows from call to call.
bool in_line_ranges(LineRangeWalk& walk, uint64_t number);

}  // namespace marqueth
