#include "app/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace marqueth {

int take_directory_lock(DirectoryLock& lock) {
  lock.fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.fd < 0) return errno;
  while (flock(lock.fd, LOCK_EX) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

void release_directory_lock(DirectoryLock& lock) {
  if (lock.fd >= 0) close(lock.fd);  // the lock goes with the descriptor
  lock.fd = -1;
}

}  // namespace marqueth
