/*
 * Parses ranges, gathers them in a fixed array, merges them and tells line by line whether a
 * number is covered. Merging belongs after the last add and before a walk, because the walk only
 * moves forward and tests one range per line.
 */
#include "run/line_ranges.h"

#include <algorithm>

namespace marqueth {

namespace {

// A line number that no file reaches, so that its digits cannot overflow.
constexpr uint64_t LARGEST_LINE_NUMBER = uint64_t{1} << 60;

// Reads digits up to `stop`; false where there are none, another byte, or
// too many.
bool read_number(const char*& text, char stop, uint64_t& number) {
  number = 0;
  if (*text == stop) return false;
  for (; *text != stop; ++text) {
    if (*text < '0' || *text > '9') return false;
    // Before this step the number is at most 2^60, so ten times it plus 9 still fits in 64 bits.
    number = number * 10 + static_cast<uint64_t>(*text - '0');
    if (number > LARGEST_LINE_NUMBER) return false;
  }
  return true;
}

}  // namespace

bool read_line_range(const char* text, LineRange& range) {
  if (!read_number(text, ':', range.first)) return false;
  ++text;  // the colon
  // Stops at the terminating null, so a second colon or trailing letter is refused as a non-digit.
  if (!read_number(text, 0, range.last)) return false;
  return range.first >= 1 && range.first <= range.last;
}

bool add_line_range(LineRanges& lines, LineRange range) {
  if (lines.count == MOST_LINE_RANGES) return false;
  lines.ranges[lines.count++] = range;
  return true;
}

void normalise_line_ranges(LineRanges& lines) {
  LineRange* ranges = lines.ranges;
  std::sort(ranges, ranges + lines.count,
            [](const LineRange& a, const LineRange& b) { return a.first < b.first; });
  size_t kept = 0;
  for (size_t index = 0; index < lines.count; ++index) {
    const LineRange range = ranges[index];
    // 1-2 and 3-4 touch, as 3 <= 2 + 1, and become 1-4. The larger end is kept, so 10-20 followed
    // by 12-15 stays 10-20.
    if (kept > 0 && range.first <= ranges[kept - 1].last + 1) {
      ranges[kept - 1].last = std::max(ranges[kept - 1].last, range.last);
    } else {
      ranges[kept++] = range;
    }
  }
  lines.count = kept;
}

bool in_line_ranges(LineRangeWalk& walk, uint64_t number) {
  const LineRange* ranges = walk.lines->ranges;
  size_t count = walk.lines->count;
  while (walk.next < count && ranges[walk.next].last < number) ++walk.next;
  return walk.next < count && ranges[walk.next].first <= number;
}

}  // namespace marqueth
