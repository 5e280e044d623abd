// The screen operations done by the system's own console calls, where the
// terminal behind the screen writer takes no control sequences but has
// such calls: a Windows console without virtual-terminal processing (before
// Windows 10). Where screen_needs_system_calls says so, the caller flushes
// its writer and does the operation by the calls below; elsewhere it writes
// the control sequences. Chosen at build time: posix/console_system.cc or
// windows/console_system.cc.
#pragma once

namespace marqueth {

// Whether descriptor `fd` is such a console.
bool screen_needs_system_calls(int fd);

void clear_screen_by_system(int fd);

// `row` and `column` are on the screen already, counted from 0.
void set_cursor_by_system(int fd, int row, int column);

}  // namespace marqueth
