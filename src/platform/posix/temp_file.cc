#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/interrupt.h"

namespace marqueth {

namespace {

// A new file under the name, never an old one opened (O_EXCL: a file, a
// link or anything else already there is EEXIST).
SystemError make_temp_file(TempFile& temp) {
  temp.fd = open(temp_file_name(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (temp.fd < 0) return {Operation::OPEN, errno};
  temp.present = true;
  struct stat status;
  if (fstat(temp.fd, &status) != 0) return {Operation::STATUS, errno};
  temp.device = status.st_dev;
  temp.inode = status.st_ino;
  return {};
}

}  // namespace

SystemError create_temp_file(TempFile& temp) {
  temp = TempFile{};
  SystemError fault = injected_fault(Operation::OPEN);
  if (failed(fault)) return fault;
  if (unlink(temp_file_name()) != 0 && errno != ENOENT) return {Operation::REMOVE, errno};
  return make_temp_file(temp);
}

SystemError create_fresh_temp_file(TempFile& temp, bool& name_taken) {
  temp = TempFile{};
  name_taken = false;
  SystemError fault = injected_fault(Operation::OPEN);
  if (failed(fault)) return fault;
  SystemError error = make_temp_file(temp);
  if (error.operation == Operation::OPEN && error.code == EEXIST) {
    name_taken = true;
    return {};
  }
  return error;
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

namespace {

// An empty file of our own under the pattern in `kept_name`, then
// "indent.xxx" renamed over it.
SystemError rename_to_fresh_name(char (&kept_name)[KEPT_NAME_SIZE]) {
  int fd = mkostemps(kept_name, 4, O_CLOEXEC);
  if (fd < 0) return {Operation::OPEN, errno};
  close(fd);  // empty
  if (rename(temp_file_name(), kept_name) == 0) return {};
  SystemError error{Operation::RENAME, errno};
  unlink(kept_name);
  return error;
}

}  // namespace

SystemError set_aside_temp_file(char (&kept_name)[KEPT_NAME_SIZE]) {
  static constexpr char PATTERN[] = "indent-XXXXXX.xxx";
  static_assert(sizeof PATTERN <= KEPT_NAME_SIZE, "the kept name must fit");
  std::memcpy(kept_name, PATTERN, sizeof PATTERN);
  // mkostemps makes the name exclusively: renaming over that empty file of
  // our own replaces nothing of anyone else's. No signal may come between
  // the two, which would leave the empty file beside the text.
  sigset_t saved;
  block_interrupt_signals(saved);
  SystemError error = injected_fault(Operation::RENAME);
  if (!failed(error)) error = rename_to_fresh_name(kept_name);
  restore_signals(saved);
  return error;
}

}  // namespace marqueth
