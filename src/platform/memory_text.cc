/*
 * Empties and copies files by descriptor, through the platform's read and write calls.
 */
#include "platform/memory_text.h"


#include "platform/platform.h"

namespace marqueth {

namespace {

constexpr size_t COPY_CHUNK = 64 * 1024;

}  // namespace

SystemError empty_memory_file(int fd) { return empty_file(fd); }

SystemError copy_all(int from_fd, int to_fd) {
  char chunk[COPY_CHUNK];
  for (;;) {
    Transfer got = read_some(from_fd, chunk, sizeof chunk);
    if (failed(got.error)) return got.error;
    // Zero bytes without an error means the end; a short read just loops again.
    if (got.bytes == 0) return {};
    SystemError error = write_all(to_fd, chunk, got.bytes);
    if (failed(error)) return error;
  }
}

}  // namespace marqueth
