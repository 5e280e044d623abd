/*
 * Opens the current directory and waits for a lock on that descriptor; closing it lets go.
 */
#include "app/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "app/lock_wait.h"

namespace marqueth {

int take_directory_lock(DirectoryLock& lock, void (*say_waiting)()) {
  // O_CLOEXEC keeps a program started by exec from inheriting the lock.
  lock.fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.fd < 0) return errno;
  return wait_for_lock(lock.fd, say_waiting);
}

void release_directory_lock(DirectoryLock& lock) {
  if (lock.fd >= 0) close(lock.fd);  // the lock goes with the descriptor
  lock.fd = -1;
}

}  // namespace marqueth
