// The line map of a formatting run: for each line read, in order, how many
// lines of the formatted text it gave (0 for a line dropped by -b, 2 or 3
// with the blank lines of +B around it, 1 for the rest). Written to a
// descriptor (a memory file) as the run goes, one byte a line, and read back
// by the diff of --diff (formatted_diff.h), which writes its hunks from this
// correspondence instead of searching for one.
#pragma once

#include <cstdint>

#include "textio/text_writer.h"

namespace marqueth {

// A byte below this is the count itself; this byte is followed by the
// count in 8 bytes, lowest first.
constexpr unsigned char LINE_MAP_ESCAPE = 255;

// Notes one line read that gave `output_lines` lines. `map` writes line
// feeds as they are (LINE_END_LF).
void note_mapped_line(TextWriter& map, int64_t output_lines);

}  // namespace marqueth
