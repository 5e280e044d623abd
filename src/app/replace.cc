#include "app/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/interrupt.h"
#include "app/replacement_policy.h"
#include "app/source_file.h"

namespace marqueth {

namespace {

constexpr size_t COPY_BUFFER_SIZE = 64 * 1024;

// "<directory of the target>/.indent.XXXXXX", the pattern for mkostemp.
int make_neighbour_pattern(const char* target_name, char (&pattern)[PATH_MAX]) {
  const char* slash = std::strrchr(target_name, '/');
  int length = slash == nullptr ? std::snprintf(pattern, sizeof pattern, "./.indent.XXXXXX")
                                : std::snprintf(pattern, sizeof pattern, "%.*s/.indent.XXXXXX",
                                                static_cast<int>(slash - target_name), target_name);
  return length < 0 || length >= static_cast<int>(sizeof pattern) ? ENAMETOOLONG : 0;
}

int copy_all(int from_fd, int to_fd) {
  static char buffer[COPY_BUFFER_SIZE];
  for (;;) {
    ssize_t got = read(from_fd, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < got;) {
      ssize_t written = write(to_fd, buffer + done, static_cast<size_t>(got - done));
      if (written < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += written;
    }
  }
}

// Opens the temporary file again for reading, making sure it is still the
// file this run wrote.
int reopen_temp(const TempFile& temp, int& fd) {
  fd = open(temp_file_name(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat status;
  if (fstat(fd, &status) != 0) return errno;
  if (status.st_dev != temp.device || status.st_ino != temp.inode) return ESTALE;
  return 0;
}

int fill_neighbour(int from_fd, int neighbour_fd, const struct stat& source) {
  int error = give_source_access(neighbour_fd, source);
  if (error == 0) error = copy_all(from_fd, neighbour_fd);
  if (error == 0 && fsync(neighbour_fd) != 0) error = errno;
  if (close(neighbour_fd) != 0 && error == 0) error = errno;
  return error;
}

int copy_into_place(const TempFile& temp, const char* target_name, const struct stat& source) {
  static char neighbour[PATH_MAX];
  int error = make_neighbour_pattern(target_name, neighbour);
  if (error != 0) return error;
  int from_fd = -1;
  error = reopen_temp(temp, from_fd);
  if (error != 0) {
    if (from_fd >= 0) close(from_fd);
    return error;
  }
  // No signal may come between the copy's making and its naming for
  // clean-up.
  sigset_t saved;
  block_interrupt_signals(saved);
  int neighbour_fd = mkostemp(neighbour, O_CLOEXEC);
  error = neighbour_fd < 0 ? errno : 0;
  if (error == 0) set_interrupt_extra(neighbour);
  restore_signals(saved);
  if (error != 0) {
    close(from_fd);
    return error;
  }
  error = fill_neighbour(from_fd, neighbour_fd, source);
  close(from_fd);  // read only: nothing can be lost by its close
  // The copy took time: the source is looked at again just before its rename.
  if (error == 0) error = check_source_unchanged(target_name, source);
  if (error == 0 && rename(neighbour, target_name) != 0) error = errno;
  if (error != 0) unlink(neighbour);
  set_interrupt_extra(nullptr);
  return error;
}

// Under the directory lock "indent.xxx" is this run's file; a run that
// could not take the lock must still never rename another run's file.
int check_temp_is_ours(const TempFile& temp) {
  struct stat status;
  if (lstat(temp_file_name(), &status) != 0) return errno;
  if (status.st_dev != temp.device || status.st_ino != temp.inode) return ESTALE;
  return 0;
}

}  // namespace

int replace_source(TempFile& temp, const char* target_name, const struct stat& source) {
  int error = check_temp_is_ours(temp);
  if (error == 0) error = check_source_unchanged(target_name, source);
  if (error != 0) return error;
  if (rename(temp_file_name(), target_name) == 0) {
    temp.present = false;
    return 0;
  }
  if (errno != EXDEV) return errno;
  return copy_into_place(temp, target_name, source);
}

}  // namespace marqueth
