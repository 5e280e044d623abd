/*
 * Opens a source by name, recording its descriptor, its status and the name to replace, and later
 * compares that status with whatever the name then leads to. open_source may fail with the
 * descriptor already open; it stays in the record for close_source to close.
 */
#include "platform/source_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace marqueth {

namespace {

// Without O_NONBLOCK, opening a pipe that has no writer would hang before its type could be
// checked; O_NOCTTY keeps a terminal from becoming the controlling one.
constexpr int SOURCE_OPEN_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

SystemError open_error() { return {Operation::OPEN, errno}; }

// Opens the name itself where it is no symbolic link; where it is one,
// the file it resolves to, whose full path becomes the target.
SystemError open_name_or_target(const char* source_name, SourceFile& source) {
  source.target_name = source_name;
  source.fd = open(source_name, SOURCE_OPEN_FLAGS | O_NOFOLLOW);
  if (source.fd >= 0) return {};
  // With O_NOFOLLOW, ELOOP is how a link in the last part of the name shows itself; other errors
  // are final.
  if (errno != ELOOP) return open_error();
  source.fd = open(source_name, SOURCE_OPEN_FLAGS);
  if (source.fd < 0) return open_error();
  if (realpath(source_name, source.resolved_name) == nullptr) return open_error();
  // This points into `source` itself, so the name lasts only as long as that record.
  source.target_name = source.resolved_name;
  return {};
}

}  // namespace

SystemError open_source(const char* source_name, SourceFile& source) {
  SystemError error = injected_fault(Operation::OPEN);
  if (failed(error)) return error;
  error = open_name_or_target(source_name, source);
  if (failed(error)) return error;
  if (fstat(source.fd, &source.status) != 0) return {Operation::STATUS, errno};
  if (!S_ISREG(source.status.st_mode) && !S_ISDIR(source.status.st_mode)) {
    return {Operation::OPEN, EINVAL};
  }
  // Clears O_NONBLOCK, which was wanted for the open alone; the access mode is unaffected.
  if (fcntl(source.fd, F_SETFL, 0) != 0) return open_error();
  return {};
}

SourceCheck check_source_unchanged(const char* target_name, const struct stat& opened) {
  SystemError fault = injected_fault(Operation::STATUS);
  if (failed(fault)) return {SourceState::UNKNOWN, fault};
  struct stat now;
  if (stat(target_name, &now) != 0) {
    if (errno == ENOENT) return {SourceState::CHANGED, {}};
    return {SourceState::UNKNOWN, {Operation::STATUS, errno}};
  }
  // A rewrite in place that keeps the inode and a size of, say, 120 bytes still shows in the
  // modification time, compared down to the nanoseconds.
  bool same = now.st_dev == opened.st_dev && now.st_ino == opened.st_ino &&
              now.st_size == opened.st_size && now.st_mtim.tv_sec == opened.st_mtim.tv_sec &&
              now.st_mtim.tv_nsec == opened.st_mtim.tv_nsec;
  return {same ? SourceState::UNCHANGED : SourceState::CHANGED, {}};
}

void close_source(SourceFile& source) {
  if (source.fd >= 0) close(source.fd);
  source.fd = -1;
}

}  // namespace marqueth
