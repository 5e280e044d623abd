/*
 * Carries out the platform calls with their POSIX counterparts; a few have empty bodies or hand
 * their argument straight back, because nothing needs doing here.
 */
#include "platform/platform.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/memory_text.h"
#include "platform/process_setup.h"
#include "platform/source_file.h"

namespace marqueth {

void close_file(int fd) { close(fd); }

timespec current_time() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

void local_time(time_t seconds, struct tm& local, char (&zone)[8]) {
  localtime_r(&seconds, &local);
  // "%z" gives a sign and four digits, such as "+0530": six bytes with the terminator, within the
  // eight.
  strftime(zone, sizeof zone, "%z", &local);
}

void use_binary_standard_streams() {}

const char* error_text(int error) { return std::strerror(error); }

SystemError open_memory_file(int& fd) {
  SystemError fault = injected_fault(Operation::OPEN);
  // Set before the fault check, so every failure leaves -1 and no stale descriptor.
  fd = -1;
  if (failed(fault)) return fault;
  fd = memfd_create("marqueth", MFD_CLOEXEC);
  if (fd < 0) return {Operation::OPEN, errno};
  return {};
}

// The arguments are bytes already, and file names are bytes too.
const char* const* program_arguments(int& count, const char* const* arguments) {
  (void)count;
  return arguments;
}

void release_source_for_replace(SourceFile&) {}

timespec modification_time(const FileStatus& status) { return status.st_mtim; }

}  // namespace marqueth
