// clang-format off
// windows.h first: the other system headers build on it.
#include <windows.h>
// clang-format on

#include "platform/console_system.h"

#include <io.h>

namespace marqueth {

namespace {

// Light grey on black, the console's normal attribute.
constexpr WORD NORMAL_ATTRIBUTE = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

// The console behind the writer where it does not take the control
// sequences itself, or nullptr (a file, a pipe, a console that takes them).
HANDLE console_without_sequences(int fd) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ? nullptr : handle;
}

}  // namespace

bool screen_needs_system_calls(int fd) { return console_without_sequences(fd) != nullptr; }

void clear_screen_by_system(int fd) {
  HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console, &info)) return;
  // The visible window, as the control sequence clears it.
  const SMALL_RECT& window = info.srWindow;
  DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
  for (SHORT row = window.Top; row <= window.Bottom; ++row) {
    COORD start = {window.Left, row};
    DWORD done = 0;
    FillConsoleOutputCharacterA(console, ' ', width, start, &done);
    FillConsoleOutputAttribute(console, NORMAL_ATTRIBUTE, width, start, &done);
  }
  SetConsoleTextAttribute(console, NORMAL_ATTRIBUTE);
  SetConsoleCursorPosition(console, COORD{window.Left, window.Top});
}

void set_cursor_by_system(int fd, int row, int column) {
  HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console, &info)) return;
  COORD place = {static_cast<SHORT>(info.srWindow.Left + column),
                 static_cast<SHORT>(info.srWindow.Top + row)};
  SetConsoleCursorPosition(console, place);
}

}  // namespace marqueth
