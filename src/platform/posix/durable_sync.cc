/*
 * Gets written data and directory entries onto the disk with fsync, and tells whether a name lies
 * in the current directory. A file's own bytes go through sync_and_close, while the entry that
 * names it needs a sync of the directory holding it, found by cutting the path at its last slash.
 * Directories are compared by device and inode, so different spellings of one directory count as
 * the same.
 */
#include "platform/durable_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/fault_seam.h"

namespace marqueth {

// Only starts the writing and ignores the result, so durability still rests on a later fsync.
void start_writeback(int fd, uint64_t offset, uint64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
  sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length),
                  SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)offset;
  (void)length;
#endif
}

// The descriptor is closed and set to -1 on every path, even after a failed sync; the first error
// is the one reported.
SystemError sync_and_close(int& fd) {
  SystemError error = injected_fault(Operation::SYNC);
  if (!failed(error) && fsync(fd) != 0) error = {Operation::SYNC, errno};
  if (close(fd) != 0 && !failed(error)) error = {Operation::SYNC, errno};
  fd = -1;
  return error;
}

namespace {

// The directory part of `file_name`: "." for a bare name, "/" for a name
// straight under the root.
int directory_of(const char* file_name, char (&directory)[PATH_MAX]) {
  const char* slash = std::strrchr(file_name, '/');
  // For "a/b/c.txt" the last slash is at 3, so the first three characters, "a/b", are kept.
  int length = slash == nullptr     ? std::snprintf(directory, sizeof directory, ".")
               : slash == file_name ? std::snprintf(directory, sizeof directory, "/")
                                    : std::snprintf(directory, sizeof directory, "%.*s",
                                                    static_cast<int>(slash - file_name), file_name);
  return length < 0 || length >= static_cast<int>(sizeof directory) ? ENAMETOOLONG : 0;
}

bool is_directory_open_on(int fd, int other_fd) {
  struct stat one;
  struct stat other;
  return fstat(fd, &one) == 0 && fstat(other_fd, &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

// 0 or the errno of the failed call. `same_as_fd`, where not -1, is a
// directory's descriptor: `same` says whether the one synced is that one.
int sync_directory_number(const char* file_name, int fallback_fd, int same_as_fd, bool& same) {
  same = false;
  char directory[PATH_MAX];
  int error = directory_of(file_name, directory);
  if (error != 0) return error;
  int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // A directory may allow new names yet refuse to be opened for reading; then the whole file
    // system holding `fallback_fd` is synced instead.
    if (errno != EACCES || fallback_fd < 0) return errno;
    return syncfs(fallback_fd) == 0 ? 0 : errno;
  }
  // Set before the fsync, so that a failure on the shared directory is returned without syncing it
  // a second time.
  same = same_as_fd >= 0 && is_directory_open_on(fd, same_as_fd);
  error = fsync(fd) == 0 ? 0 : errno;
  close(fd);  // opened for reading only
  return error;
}

}  // namespace

SystemError sync_directory_of(const char* file_name, int fallback_fd) {
  SystemError fault = injected_fault(Operation::SYNC);
  if (failed(fault)) return fault;
  bool same = false;
  int error = sync_directory_number(file_name, fallback_fd, -1, same);
  if (error != 0) return {Operation::SYNC, error};
  return {};
}

SystemError sync_directory_of_and_current(const char* file_name, int fallback_fd, int current_fd) {
  if (std::strchr(file_name, '/') == nullptr) return sync_directory_fd(current_fd);
  SystemError error = injected_fault(Operation::SYNC);
  bool same = false;
  if (!failed(error)) {
    int number = sync_directory_number(file_name, fallback_fd, current_fd, same);
    if (number != 0) error = {Operation::SYNC, number};
  }
  if (same) return error;
  // Reached even when the first sync failed, so the current directory still gets its own; the
  // earlier error wins.
  SystemError current_error = sync_directory_fd(current_fd);
  return failed(error) ? error : current_error;
}

SystemError sync_directory_fd(int fd) {
  SystemError fault = injected_fault(Operation::SYNC);
  if (failed(fault)) return fault;
  if (fsync(fd) != 0) return {Operation::SYNC, errno};
  return {};
}

// A failed lookup or an overlong path gives false.
bool in_current_directory(const char* file_name) {
  if (std::strchr(file_name, '/') == nullptr) return true;
  char directory[PATH_MAX];
  struct stat holder;
  struct stat current;
  return directory_of(file_name, directory) == 0 && stat(directory, &holder) == 0 &&
         stat(".", &current) == 0 && holder.st_dev == current.st_dev &&
         holder.st_ino == current.st_ino;
}

}  // namespace marqueth
