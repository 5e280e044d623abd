/*
 * Flushes a descriptor to disk, closes it regardless, and reports the first error.
 */
#include "app/durable_sync.h"

#include <unistd.h>

#include <cerrno>

namespace marqueth {

int sync_and_close(int& fd) {
  int error = 0;
  if (fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  fd = -1;
  return error;
}

}  // namespace marqueth
