// Leading blanks: the run of spaces and tabs that starts a line, measured in
// columns and written back as a house style wants them. A tab moves to the
// next multiple of the tab width, as every editor shows it. Indentation in
// tabs is as many tabs as the column holds whole, then the spaces that line
// up a continued line or a comment after them; in spaces it is the column
// in spaces. A file's own choice between the two is its majority: the
// tally counts its indented lines by the blank they start with. Everything
// here is a pure function of its arguments; nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace marqueth {

// The width of a tab where no setting gives one: the tab stops of a
// terminal and of DOS.
constexpr int64_t DEFAULT_TAB_WIDTH = 8;

// How a line's indentation is written: `tabs` tabs, then `spaces` spaces.
struct Indentation {
  int64_t tabs;
  int64_t spaces;
};

// The bytes of text[0, length) that are leading blanks.
size_t count_leading_blanks(const char* text, size_t length);

// The column after text[0, blanks), which are spaces and tabs.
int64_t blank_columns(const char* text, size_t blanks, int64_t tab_width);

// The column that `indentation` reaches.
int64_t indentation_columns(Indentation indentation, int64_t tab_width);

// `column` (0 or more) written in tabs and spaces (`with_tabs`) or in spaces.
Indentation indentation_of(int64_t column, int64_t tab_width, bool with_tabs);

// The blanks text[0, blanks) of a line that moves `shift` columns with the
// statement it belongs to, whose first line gained `tabs_gained` tabs (lost,
// below 0). In tabs, blanks of tabs then spaces that move by whole tabs gain
// or lose tabs and keep their spaces, so that a line keeps its alignment at
// any tab width; blanks of tabs alone, which indent by levels and line up
// nothing, gain or lose the tabs the first line did however far it moves;
// anything else is written at its new column (never below 0).
Indentation shifted_indentation(const char* text, size_t blanks, int64_t shift, int64_t tabs_gained,
                                int64_t tab_width, bool with_tabs);

// The indented lines of a file, by the blank they start with.
struct BlankTally {
  int64_t tab_led;
  int64_t space_led;
};

// Counts the line text[0, length) (without its line end): blank lines and
// lines at column 0 count for neither.
void tally_leading_blanks(BlankTally& tally, const char* text, size_t length);

// The same for a line whose leading blanks are counted already.
inline void tally_counted_blanks(BlankTally& tally, const char* text, size_t blanks,
                                 size_t length) {
  if (blanks == 0 || blanks == length) return;
  ++*(text[0] == '\t' ? &tally.tab_led : &tally.space_led);
}

// The file is indented with tabs: more of its indented lines start with a
// tab than with a space. An even split, or no indented line, says spaces.
inline bool tally_says_tabs(const BlankTally& tally) { return tally.tab_led > tally.space_led; }

}  // namespace marqueth
