#include "platform/console_system.h"

namespace marqueth {

// Terminals here take the control sequences.
bool screen_needs_system_calls(int) { return false; }

void clear_screen_by_system(int) {}

void set_cursor_by_system(int, int, int) {}

}  // namespace marqueth
