#include "platform/platform.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/memory_text.h"
#include "platform/process_setup.h"
#include "platform/side_job.h"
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

SystemError memory_file_size(int fd, uint64_t& size) {
  size = 0;
  SystemError fault = injected_fault(Operation::STATUS);
  if (failed(fault)) return fault;
  struct stat status;
  if (fstat(fd, &status) != 0) return {Operation::STATUS, errno};
  size = static_cast<uint64_t>(status.st_size);
  return {};
}

SystemError map_memory_part(int fd, uint64_t offset, size_t length, MappedPart& part) {
  part = MappedPart{};
  SystemError fault = injected_fault(Operation::READ);
  if (failed(fault)) return fault;
  uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  uint64_t mapping_offset = offset - offset % page;
  size_t mapping_length = length + static_cast<size_t>(offset - mapping_offset);
  // The pages are the file's own, in memory already: mapped at once, so
  // that reading them takes no fault each.
  void* mapping = mmap(nullptr, mapping_length, PROT_READ, MAP_SHARED | MAP_POPULATE, fd,
                       static_cast<off_t>(mapping_offset));
  if (mapping == MAP_FAILED) return {Operation::READ, errno};
  part = {static_cast<const char*>(mapping) + (offset - mapping_offset), length, mapping,
          mapping_length};
  return {};
}

void unmap_memory_part(MappedPart& part) {
  if (part.mapping != nullptr) munmap(part.mapping, part.mapping_length);
  part = MappedPart{};
}

SystemError wait_for_memory_file(int fd, uint64_t least, const std::atomic<bool>& complete,
                                 uint64_t& size, bool& is_complete) {
  SystemError fault = injected_fault(Operation::STATUS);
  if (failed(fault)) return fault;
  // The writer hands over a buffer at a time, every few hundred
  // microseconds: looked at again at a fraction of that.
  for (;;) {
    // Complete before the size is looked at: a complete file's size is its last.
    is_complete = complete.load(std::memory_order_acquire);
    struct stat status;
    if (fstat(fd, &status) != 0) return {Operation::STATUS, errno};
    size = static_cast<uint64_t>(status.st_size);
    if (is_complete || size >= least) return {};
    pause_for_side_job();
  }
}

// The arguments are bytes already, and file names are bytes too.
const char* const* program_arguments(int& count, const char* const* arguments) {
  (void)count;
  return arguments;
}

void release_source_for_replace(SourceFile&) {}

timespec modification_time(const FileStatus& status) { return status.st_mtim; }

}  // namespace marqueth
