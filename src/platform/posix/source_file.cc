#include "platform/source_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace marqueth {

namespace {

constexpr int SOURCE_OPEN_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Opens the name itself where it is no symbolic link; where it is one,
// the file it resolves to, whose full path becomes the target.
int open_name_or_target(const char* source_name, SourceFile& source) {
  source.target_name = source_name;
  source.fd = open(source_name, SOURCE_OPEN_FLAGS | O_NOFOLLOW);
  if (source.fd >= 0) return 0;
  if (errno != ELOOP) return errno;
  source.fd = open(source_name, SOURCE_OPEN_FLAGS);
  if (source.fd < 0) return errno;
  if (realpath(source_name, source.resolved_name) == nullptr) return errno;
  source.target_name = source.resolved_name;
  return 0;
}

}  // namespace

int open_source(const char* source_name, SourceFile& source) {
  int error = open_name_or_target(source_name, source);
  if (error != 0) return error;
  if (fstat(source.fd, &source.status) != 0) return errno;
  if (!S_ISREG(source.status.st_mode) && !S_ISDIR(source.status.st_mode)) return EINVAL;
  if (fcntl(source.fd, F_SETFL, 0) != 0) return errno;
  return 0;
}

int check_source_unchanged(const char* target_name, const struct stat& opened) {
  struct stat now;
  if (stat(target_name, &now) != 0) return errno == ENOENT ? SOURCE_CHANGED : errno;
  bool same = now.st_dev == opened.st_dev && now.st_ino == opened.st_ino &&
              now.st_size == opened.st_size && now.st_mtim.tv_sec == opened.st_mtim.tv_sec &&
              now.st_mtim.tv_nsec == opened.st_mtim.tv_nsec;
  return same ? 0 : SOURCE_CHANGED;
}

void close_source(SourceFile& source) {
  if (source.fd >= 0) close(source.fd);
  source.fd = -1;
}

}  // namespace marqueth
