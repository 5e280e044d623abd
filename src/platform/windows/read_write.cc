// The Windows side of the plain reads and writes of platform.h, on the C
// runtime's descriptors.
#include <io.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace marqueth {

int64_t read_some(int fd, char* buffer, size_t size) {
  for (;;) {
    auto got = read(fd, buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -errno;
  }
}

int64_t write_some(int fd, const char* data, size_t length) {
  for (;;) {
    auto written = write(fd, data, length);
    if (written >= 0) return written;
    if (errno != EINTR) return -errno;
  }
}

int truncate_to_empty(int fd) { return ftruncate(fd, 0) == 0 ? 0 : errno; }

}  // namespace marqueth
