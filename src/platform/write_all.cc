// The one write loop of the program (platform.h), over either system's
// write_some.
#include "platform/platform.h"

namespace marqueth {

namespace {

SystemError write_from(int fd, const char* data, size_t length, int64_t offset) {
  while (length > 0) {
    Transfer written = write_some(fd, data, length, offset);
    if (failed(written.error)) return written.error;
    data += written.bytes;
    length -= written.bytes;
    if (offset >= 0) offset += static_cast<int64_t>(written.bytes);
  }
  return {};
}

}  // namespace

SystemError write_all(int fd, const char* data, size_t length) {
  return write_from(fd, data, length, -1);
}

SystemError write_all_at(int fd, const char* data, size_t length, uint64_t offset) {
  return write_from(fd, data, length, static_cast<int64_t>(offset));
}

}  // namespace marqueth
