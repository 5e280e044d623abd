/*
 * Opens a source read only, records its status and settles the name of the real file behind a
 * symbolic link. That status is the later measure of whether the name still leads to the same,
 * unaltered file. A failed open can leave the descriptor set, so close_source belongs after a
 * failure too.
 */
#include "app/source_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace marqueth {

namespace {

int find_target(const char* source_name, SourceFile& source) {
  source.target_name = source_name;
  struct stat name_status;
  if (lstat(source_name, &name_status) != 0) return errno;
  if (!S_ISLNK(name_status.st_mode)) return 0;
  if (realpath(source_name, source.resolved_name) == nullptr) return errno;
  source.target_name = source.resolved_name;
  return 0;
}

}  // namespace

int open_source(const char* source_name, SourceFile& source) {
  source.fd = -1;
  source.target_name = source_name;
  // O_NONBLOCK keeps the open from waiting for a writer on a pipe; it is cleared once the type is
  // known.
  source.fd = open(source_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (source.fd < 0) return errno;
  if (fstat(source.fd, &source.status) != 0) return errno;
  if (!S_ISREG(source.status.st_mode) && !S_ISDIR(source.status.st_mode)) return EINVAL;
  if (fcntl(source.fd, F_SETFL, 0) != 0) return errno;
  return find_target(source_name, source);
}

int check_source_unchanged(const char* target_name, const struct stat& opened) {
  struct stat now;
  // A name that is gone counts as a change, not as an error.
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
