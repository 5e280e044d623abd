/*
 * Measures leading blanks as a column, splits a column back into tabs and spaces, and moves a
 * line's blanks along with its statement. The move keeps the line's own tabs and spaces where it
 * can and otherwise goes through the column. Widths are divided by, so tab_width must not be zero.
 */
#include "format/leading_blanks.h"

#include <cstring>

namespace marqueth {

size_t count_leading_blanks(const char* text, size_t length) {
  size_t blanks = 0;
  while (blanks < length && (text[blanks] == ' ' || text[blanks] == '\t')) ++blanks;
  return blanks;
}

int64_t blank_columns(const char* text, size_t blanks, int64_t tab_width) {
  // Spaces alone, the most common blanks, are a column each.
  if (std::memchr(text, '\t', blanks) == nullptr) return static_cast<int64_t>(blanks);
  int64_t columns = 0;
  for (size_t i = 0; i < blanks; ++i) {
    // With width 4, two spaces, a tab and a space give 1, 2, 4, 5.
    columns = text[i] == '\t' ? (columns / tab_width + 1) * tab_width : columns + 1;
  }
  return columns;
}

int64_t indentation_columns(Indentation indentation, int64_t tab_width) {
  return indentation.tabs * tab_width + indentation.spaces;
}

Indentation indentation_of(int64_t column, int64_t tab_width, bool with_tabs) {
  // Without this, column -3 at width 8 would give -3 spaces, as division truncates toward zero.
  if (column <= 0) return {0, 0};
  if (!with_tabs) return {0, column};
  return {column / tab_width, column % tab_width};
}

Indentation shifted_indentation(const char* text, size_t blanks, int64_t shift, int64_t tabs_gained,
                                int64_t tab_width, bool with_tabs) {
  int64_t column = blank_columns(text, blanks, tab_width) + shift;
  if (!with_tabs) return indentation_of(column, tab_width, false);
  size_t tabs = 0;
  while (tabs < blanks && text[tabs] == '\t') ++tabs;
  // Three tabs moved by -13 with one tab lost become two tabs; their column, 11, would give a tab
  // and 3 spaces.
  if (tabs > 0 && tabs == blanks && shift % tab_width != 0) {
    int64_t kept_tabs = static_cast<int64_t>(tabs) + tabs_gained;
    return kept_tabs >= 0 ? Indentation{kept_tabs, 0} : indentation_of(column, tab_width, true);
  }
  if (shift % tab_width != 0) return indentation_of(column, tab_width, true);
  for (size_t i = tabs; i < blanks; ++i) {
    // A tab after a space stands for a column, not for a level.
    if (text[i] != ' ') return indentation_of(column, tab_width, true);
  }
  // The division is exact here. A tab and 10 spaces moved by 8 become two tabs and 10 spaces, not
  // the three tabs and 2 spaces of column 26.
  int64_t kept_tabs = static_cast<int64_t>(tabs) + shift / tab_width;
  if (kept_tabs < 0) return indentation_of(column, tab_width, true);
  return {kept_tabs, static_cast<int64_t>(blanks - tabs)};
}

void tally_leading_blanks(BlankTally& tally, const char* text, size_t length) {
  tally_counted_blanks(tally, text, count_leading_blanks(text, length), length);
}

}  // namespace marqueth
