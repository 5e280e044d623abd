// The POSIX side of the plain reads and writes of platform.h.
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace marqueth {

// Reads at the descriptor's own offset and advances it. One successful call is enough, so the
// count may be short: with 100 bytes left in a file, a request for 4096 gives 100, and the next
// gives 0 without an error.
Transfer read_some(int fd, char* buffer, size_t size) {
  SystemError fault = injected_fault(Operation::READ);
  if (failed(fault)) return {0, fault};
  for (;;) {
    ssize_t got = read(fd, buffer, size);
    if (got >= 0) return {static_cast<size_t>(got), {}};
    if (errno != EINTR) return {0, {Operation::READ, errno}};
  }
}

// pread leaves the descriptor's offset alone, so a read made on another thread does not move the
// place where read_some goes on.
Transfer read_at(int fd, char* buffer, size_t size, int64_t offset) {
  SystemError fault = injected_fault(Operation::READ);
  if (failed(fault)) return {0, fault};
  for (;;) {
    ssize_t got = pread(fd, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return {static_cast<size_t>(got), {}};
    if (errno != EINTR) return {0, {Operation::READ, errno}};
  }
}

Transfer write_some(int fd, const char* data, size_t length, int64_t offset) {
  SystemError fault = injected_fault(Operation::WRITE);
  if (failed(fault)) return {0, fault};
  for (;;) {
    // A negative offset means the descriptor's current position: -1 picks write, while 0 picks
    // pwrite at the start of the file.
    ssize_t written =
        offset < 0 ? write(fd, data, length) : pwrite(fd, data, length, static_cast<off_t>(offset));
    if (written >= 0) return {static_cast<size_t>(written), {}};
    if (errno != EINTR) return {0, {Operation::WRITE, errno}};
  }
}

SystemError truncate_to_empty(int fd) {
  SystemError fault = injected_fault(Operation::TRUNCATE);
  if (failed(fault)) return fault;
  if (ftruncate(fd, 0) != 0) return {Operation::TRUNCATE, errno};
  return {};
}

SystemError rewind_file(int fd) {
  SystemError fault = injected_fault(Operation::SEEK);
  if (failed(fault)) return fault;
  if (lseek(fd, 0, SEEK_SET) != 0) return {Operation::SEEK, errno};
  return {};
}

// Both steps are needed, as ftruncate does not move the offset: after 500 bytes written, the next
// plain write would start at 500 and leave zero bytes before it.
SystemError empty_file(int fd) {
  SystemError error = truncate_to_empty(fd);
  if (failed(error)) return error;
  return rewind_file(fd);
}

}  // namespace marqueth
