#include "app/source_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace marqueth {

int open_source(const char* source_name, SourceFile& source) {
  source = SourceFile{};
  source.fd = open(source_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (source.fd < 0) return errno;
  if (fstat(source.fd, &source.status) != 0) return errno;
  if (!S_ISREG(source.status.st_mode) && !S_ISDIR(source.status.st_mode)) return EINVAL;
  if (fcntl(source.fd, F_SETFL, 0) != 0) return errno;
  return 0;
}

void close_source(SourceFile& source) {
  if (source.fd >= 0) close(source.fd);
  source.fd = -1;
}

}  // namespace marqueth
