// The lock that lets runs in one directory take turns over "indent.xxx",
// held until it is released or the process ends; a second run waits for
// the first. It is taken once per process, before the first file.
//
// It is an exclusive flock on the current directory, opened for reading.
// A directory that may be written and searched but not read (mode 0300)
// cannot be opened so; there the lock is an flock on the file "indent.lck",
// made if it is missing, opened for reading only (never written through)
// and removed by name, while still held, when the lock is released or a
// signal ends the run. A waiter that wins the lock on a file that has meanwhile
// been removed tries again on the new one. Where even that file cannot be
// had (a planted link, another user's private file, no room), the run goes
// on without a lock and `unlocked_error` says why, for the driver to tell
// the user. A run killed outright may leave "indent.lck" behind; the next
// run takes it and removes it. Windows locks no directory: there the lock
// is always "indent.lck", held open with no sharing, which a waiter cannot
// open until it is let go.
#pragma once

#include "platform/lock_wait.h"
#include "platform/system_error.h"

namespace marqueth {

constexpr const char* LOCK_FILE_NAME = "indent.lck";

struct DirectoryLock {
  int fd = -1;  // the current directory or the lock file; -1 without a lock
  bool on_lock_file = false;
  SystemError unlocked_error = {};  // why the run goes on without a lock, or nothing
};

// Returns nothing (locked, or going on without a lock) or the failure that
// must end the run. `say_waiting` is called if another run holds the
// lock for long (see lock_wait.h).
SystemError take_directory_lock(DirectoryLock& lock, WaitNotice say_waiting);

void release_directory_lock(DirectoryLock& lock);

}  // namespace marqueth
