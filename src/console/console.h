// The text screen of screen mode: 80 columns by 25 rows, rows and columns
// counted from 0, driven with ANSI control sequences on the terminal behind
// the screen writer. Each operation first sends everything the writer holds,
// then its own sequence, so text written before it is on the screen before
// the operation takes effect, and the operation is done when it returns.
// Results are not examined: a screen that is gone changes nothing else.
#pragma once

#include "textio/text_writer.h"

namespace marqueth {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLUMNS = 80;

// Every cell blank in the normal attribute, the cursor at row 0, column 0.
void clear_screen(TextWriter& screen);

// Moves the cursor; a row past the last is the last row, a column past the
// last is the last column, and a negative row or column is 0.
void set_cursor(TextWriter& screen, int row, int column);

}  // namespace marqueth
