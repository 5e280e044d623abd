// A unified diff of two texts, line by line, in the form `diff -u` prints
// and `patch` applies: the two header lines, then hunks with 3 lines of
// context, changes closer than twice that joined into one hunk, and the
// mark "\ No newline at end of file" after a last line without a line
// feed. A line is its bytes up to and including its line feed, so a
// carriage return is part of the line and a line that differs only in its
// line end is a changed line. The shortest edit script comes from dtl; this
// only cuts it into hunks. Equal texts give nothing at all. The diff is
// written to `out`, which should write line feeds as they are (LF).
#pragma once

#include <string_view>

#include "textio/text_writer.h"

namespace marqueth {

// `from_header` and `to_header` follow "--- " and "+++ " on the header
// lines (a name and, as diff writes it, a tab and a time).
void write_unified_diff(std::string_view from_text, std::string_view to_text,
                        std::string_view from_header, std::string_view to_header, TextWriter& out);

}  // namespace marqueth
