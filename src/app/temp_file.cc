#include "app/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/interrupt.h"

namespace marqueth {

int create_temp_file(TempFile& temp) {
  temp = TempFile{};
  if (unlink(temp_file_name()) != 0 && errno != ENOENT) return errno;
  temp.fd = open(temp_file_name(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (temp.fd < 0) return errno;
  temp.present = true;
  struct stat status;
  if (fstat(temp.fd, &status) != 0) return errno;
  temp.device = status.st_dev;
  temp.inode = status.st_ino;
  return 0;
}

void remove_temp_file(TempFile& temp) {
  if (temp.fd >= 0) close(temp.fd);  // the text is being thrown away
  temp.fd = -1;
  if (temp.present) unlink(temp_file_name());
  temp.present = false;
}

void keep_temp_file(TempFile& temp) {
  if (temp.fd >= 0) close(temp.fd);
  temp.fd = -1;
  temp.present = false;
}

int set_aside_temp_file(char (&kept_name)[KEPT_NAME_SIZE]) {
  static constexpr char PATTERN[] = "indent-XXXXXX.xxx";
  static_assert(sizeof PATTERN <= KEPT_NAME_SIZE, "the kept name must fit");
  std::memcpy(kept_name, PATTERN, sizeof PATTERN);
  // mkostemps makes the name exclusively: renaming over that empty file of
  // our own replaces nothing of anyone else's. No signal may come between
  // the two, which would leave the empty file beside the text.
  sigset_t saved;
  block_interrupt_signals(saved);
  int error = 0;
  int fd = mkostemps(kept_name, 4, O_CLOEXEC);
  if (fd < 0) {
    error = errno;
  } else {
    close(fd);  // empty
    if (rename(temp_file_name(), kept_name) != 0) {
      error = errno;
      unlink(kept_name);
    }
  }
  restore_signals(saved);
  return error;
}

}  // namespace marqueth
