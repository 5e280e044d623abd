#include "app/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace marqueth
