/*
 * Carries out the platform functions with POSIX and Linux calls, mostly turning errno into a
 * return value. Some steps need no work here: error numbers and arguments pass through unchanged,
 * and the hooks for binary streams and for releasing a source do nothing.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/memory_text.h"
#include "app/platform.h"
#include "app/process_setup.h"
#include "app/source_file.h"

namespace marqueth {

// Returns the bytes read, 0 at the end, or the negated errno; pread leaves the descriptor's own
// offset alone.
int64_t read_at(int fd, char* buffer, size_t size, int64_t offset) {
  for (;;) {
    ssize_t got = pread(fd, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) return -errno;
  }
}

int rewind_file(int fd) { return lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

int empty_file(int fd) {
  if (ftruncate(fd, 0) != 0) return errno;
  return rewind_file(fd);
}

void close_file(int fd) { close(fd); }

timespec current_time() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

void local_time(time_t seconds, struct tm& local, char (&zone)[8]) {
  localtime_r(&seconds, &local);
  // The offset, such as "+0130", takes six bytes with its terminator, so it fits in the eight.
  strftime(zone, sizeof zone, "%z", &local);
}

int io_error_number(int error) { return error; }

void use_binary_standard_streams() {}

const char* error_text(int error) { return std::strerror(error); }

int open_memory_file(int& fd) {
  fd = memfd_create("marqueth", MFD_CLOEXEC);
  return fd < 0 ? errno : 0;
}

// The arguments are bytes already, and file names are bytes too.
const char* const* program_arguments(int& count, const char* const* arguments) {
  (void)count;
  return arguments;
}

void release_source_for_replace(SourceFile&) {}

timespec modification_time(const FileStatus& status) { return status.st_mtim; }

}  // namespace marqueth
