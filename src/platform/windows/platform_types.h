// The Windows side of the types in platform.h: a file's status is what
// GetFileInformationByHandle tells of it, the volume's serial number and
// the file's index standing for POSIX's device and inode.
#pragma once

#include <cstdint>

namespace marqueth {

using FileDevice = uint32_t;
using FileNumber = uint64_t;

struct FileStatus {
  FileDevice st_dev;
  FileNumber st_ino;
  int64_t st_size;
  int64_t write_time;   // in 100-nanosecond steps since 1601
  uint32_t attributes;  // FILE_ATTRIBUTE_...
  uint32_t st_nlink;    // the file's names (hard links)
};

// Console events are handled on a thread of their own: a mask is a lock
// that the handler takes too.
struct SignalMask {
  bool held;
};

constexpr int NO_SUCH_FILE_ERROR = 2;   // ERROR_FILE_NOT_FOUND
constexpr int ACCESS_DENIED_ERROR = 5;  // ERROR_ACCESS_DENIED
constexpr int CROSS_DEVICE_ERROR = 17;  // ERROR_NOT_SAME_DEVICE

}  // namespace marqueth
