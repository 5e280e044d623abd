// The lock that lets runs in one directory take turns over "indent.xxx":
// an exclusive flock on the current directory, held until it is released
// or the process ends; a second run waits for the first. It is taken once
// per process, before the first file. Returns 0 or an errno value.
#pragma once

#include <sys/types.h>

namespace marqueth {

struct DirectoryLock {
  int fd = -1;  // the current directory, open for reading
};

// `say_waiting` is called once if another run holds the lock for long.
int take_directory_lock(DirectoryLock& lock, void (*say_waiting)());

void release_directory_lock(DirectoryLock& lock);

}  // namespace marqueth
