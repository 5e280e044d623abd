#include "app/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace marqueth {

int create_temp_file(TempFile& temp) {
  temp = TempFile{};
  if (unlink(TEMP_FILE_NAME) != 0 && errno != ENOENT) return errno;
  temp.fd = open(TEMP_FILE_NAME, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
  if (temp.present) unlink(TEMP_FILE_NAME);
  temp.present = false;
}

void keep_temp_file(TempFile& temp) {
  if (temp.fd >= 0) close(temp.fd);
  temp.fd = -1;
  temp.present = false;
}

}  // namespace marqueth
