// read_house_style: the house style that a text's own lines show, in the
// harbour dialect. The text goes through the harbour rules as formatting
// would take it, and for each statement the rules place, the column its
// maintainers gave it is set beside the lines it is measured from: the line
// that opened its block, its routine's first line, its DO CASE, its code
// block's first line, the code before it. Each aspect of the style is
// decided only where the file shows it clearly (enough lines, and a clear
// majority of them in one way); otherwise it is left unset, for
// .editorconfig or the default. Whether the file is indented with tabs or
// spaces is its majority of tab-led or space-led lines (leading_blanks.h),
// and the aspects are read from the lines indented its way: a tab counts
// `tab_width` columns, and lines of the other way are left out of the
// count. Nothing is allocated; the text is not changed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/house_style.h"

namespace marqueth {

// How much of a file's start the style is read from: enough lines for any
// house style to show, and a bound on the cost of reading it.
constexpr size_t HOUSE_STYLE_SAMPLE_BYTES = 64 * 1024;

HouseStyle read_house_style(const char* text, size_t length, int64_t tab_width);

}  // namespace marqueth
