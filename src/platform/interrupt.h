// Clean-up on the signals a user sends (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT):
// the files named here (the temporary file, a copy beside the source, the
// lock file) are removed and the process then ends by the same signal. The source file needs no
// care: only the final rename changes it, and a rename is whole or not at all. Names must stay
// valid while armed. On Windows the events are the console's (Ctrl-C,
// Ctrl-Break, the window closed), handled on a thread of their own; the
// process then ends with STATUS_CONTROL_C_EXIT.
#pragma once

#include "platform/platform.h"

namespace marqueth {

// Installs the handlers; `temp_name` is removed on a signal from now on.
void arm_interrupt_cleanup(const char* temp_name);
// A second file to remove on a signal (nullptr for none).
void set_interrupt_extra(const char* extra_name);
// The lock file, removed on a signal after the others (nullptr for none);
// installs the handlers too. It stays set across files, unlike the others.
void set_interrupt_lock_file(const char* lock_name);
// From now on a signal removes neither the temporary file nor the second one.
void disarm_interrupt_cleanup();

// Holds the handled signals back until restore_signals, for a file that
// must not come into being without being named for clean-up first.
void block_interrupt_signals(SignalMask& saved);
void restore_signals(const SignalMask& saved);

}  // namespace marqueth
