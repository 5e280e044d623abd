// The POSIX side of the types in platform.h: a file's status is its stat.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <csignal>

namespace marqueth {

using FileStatus = struct stat;
using FileDevice = dev_t;
using FileNumber = ino_t;
// The signals held back while a file is made and named for clean-up.
using SignalMask = sigset_t;

constexpr int NO_SUCH_FILE_ERROR = ENOENT;
constexpr int ACCESS_DENIED_ERROR = EACCES;
// A rename that cannot cross file systems.
constexpr int CROSS_DEVICE_ERROR = EXDEV;

}  // namespace marqueth
