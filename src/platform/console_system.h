// The screen operations done by the system's own console calls, where the
// terminal behind the screen writer takes no control sequences but has
// such calls: a Windows console without virtual-terminal processing (before
// Windows 10). Each flushes the writer first and returns true when it did
// the operation; false leaves it to the control sequences, as everywhere
// else. Chosen at build time: posix/console_system.cc or
// windows/console_system.cc.
#pragma once

#include "textio/text_writer.h"

namespace marqueth {

bool clear_screen_by_system(TextWriter& screen);

// `row` and `column` are on the screen already, counted from 0.
bool set_cursor_by_system(TextWriter& screen, int row, int column);

}  // namespace marqueth
