#include "console/console.h"

namespace marqueth {

namespace {

int clamp(int value, int limit) {
  if (value < 0) return 0;
  return value >= limit ? limit - 1 : value;
}

}  // namespace

void clear_screen(TextWriter& screen) {
  // Normal attribute first, so that the cleared cells take it; then erase
  // the whole screen and home the cursor.
  put_text(screen, "\x1b[0m\x1b[2J\x1b[H");
  flush_writer(screen);
}

void set_cursor(TextWriter& screen, int row, int column) {
  // ANSI counts rows and columns from 1.
  put_text(screen, "\x1b[");
  put_number(screen, clamp(row, SCREEN_ROWS) + 1, 0);
  put_char(screen, ';');
  put_number(screen, clamp(column, SCREEN_COLUMNS) + 1, 0);
  put_char(screen, 'H');
  flush_writer(screen);
}

}  // namespace marqueth
