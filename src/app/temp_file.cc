#include "app/temp_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace marqueth {

int lock_working_directory() {
  // The descriptor stays open, and the lock held, until the process ends.
  int directory_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd < 0) return errno;
  while (flock(directory_fd, LOCK_EX) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool is_temp_file(const char* source_name) {
  struct stat temp_status;
  struct stat source_status;
  if (lstat(TEMP_FILE_NAME, &temp_status) != 0 || stat(source_name, &source_status) != 0) {
    return false;
  }
  return temp_status.st_dev == source_status.st_dev && temp_status.st_ino == source_status.st_ino;
}

int create_temp_file(TempFile& temp) {
  if (unlink(TEMP_FILE_NAME) != 0 && errno != ENOENT) return errno;
  temp.fd = open(TEMP_FILE_NAME, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (temp.fd < 0) return errno;
  struct stat status;
  if (fstat(temp.fd, &status) != 0) return errno;
  temp.device = status.st_dev;
  temp.inode = status.st_ino;
  return 0;
}

mode_t replacement_mode(mode_t source_mode) {
  mode_t mask = umask(0);
  umask(mask);
  return (0666 & ~mask) & (source_mode & 0777);
}

int sync_and_close_temp_file(TempFile& temp) {
  int error = 0;
  if (fsync(temp.fd) != 0) error = errno;
  if (close(temp.fd) != 0 && error == 0) error = errno;
  temp.fd = -1;
  return error;
}

}  // namespace marqueth
