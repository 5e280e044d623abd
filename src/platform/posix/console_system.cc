#include "platform/console_system.h"

namespace marqueth {

// Terminals here take the control sequences.
bool clear_screen_by_system(TextWriter&) { return false; }

bool set_cursor_by_system(TextWriter&, int, int) { return false; }

}  // namespace marqueth
