// The source file, opened for reading. Anything but a regular file or a
// directory (which fails at its first read) is refused with EINVAL: a pipe
// or a device would never end or would be replaced by a plain file.
// `status` is the file as it was opened. Returns 0 or an errno value.
#pragma once

#include <sys/stat.h>

namespace marqueth {

struct SourceFile {
  int fd = -1;
  struct stat status = {};
};

int open_source(const char* source_name, SourceFile& source);

// Closes the descriptor, if open; read only, so nothing can be lost.
void close_source(SourceFile& source);

}  // namespace marqueth
