#include "app/memory_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace marqueth {

namespace {

constexpr size_t COPY_CHUNK = 64 * 1024;

int write_all(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
  return 0;
}

}  // namespace

int open_memory_file(int& fd) {
  fd = memfd_create("marqueth", MFD_CLOEXEC);
  return fd < 0 ? errno : 0;
}

CopyOutcome copy_all(int from_fd, int to_fd) {
  char chunk[COPY_CHUNK];
  for (;;) {
    ssize_t got = read(from_fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {errno, 0};
    if (got == 0) return {0, 0};
    int error = write_all(to_fd, chunk, static_cast<size_t>(got));
    if (error != 0) return {0, error};
  }
}

int read_all(int fd, std::string& text) {
  text.clear();
  char chunk[COPY_CHUNK];
  for (off_t offset = 0;;) {
    ssize_t got = pread(fd, chunk, sizeof chunk, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    text.append(chunk, static_cast<size_t>(got));
    offset += got;
  }
}

}  // namespace marqueth
