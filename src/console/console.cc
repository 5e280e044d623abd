#include "console/console.h"

#include "platform/console_system.h"

namespace marqueth {

namespace {

int clamp(int value, int limit) {
  if (value < 0) return 0;
  return value >= limit ? limit - 1 : value;
}

}  // namespace

void clear_screen(TextWriter& screen) {
  if (screen_needs_system_calls(screen.fd)) {
    flush_writer(screen);
    clear_screen_by_system(screen.fd);
    return;
  }
  // Normal attribute first, so that the cleared cells take it; then erase
  // the whole screen and home the cursor.
  put_text(screen, "\x1b[0m\x1b[2J\x1b[H");
  flush_writer(screen);
}

void set_cursor(TextWriter& screen, int row, int column) {
  row = clamp(row, SCREEN_ROWS);
  column = clamp(column, SCREEN_COLUMNS);
  if (screen_needs_system_calls(screen.fd)) {
    flush_writer(screen);
    set_cursor_by_system(screen.fd, row, column);
    return;
  }
  // ANSI counts rows and columns from 1.
  put_text(screen, "\x1b[");
  put_number(screen, row + 1, 0);
  put_char(screen, ';');
  put_number(screen, column + 1, 0);
  put_char(screen, 'H');
  flush_writer(screen);
}

}  // namespace marqueth
