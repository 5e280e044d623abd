#include "app/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace marqueth {

namespace {

bool fill_if_closed(int standard_fd) {
  if (fcntl(standard_fd, F_GETFD) >= 0 || errno != EBADF) return true;
  // The lowest free descriptor is taken, and the lower ones are open by now.
  int fd = open("/dev/null", O_RDWR);
  if (fd == standard_fd) return true;
  if (fd >= 0) close(fd);
  return false;
}

}  // namespace

bool prepare_process() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int standard_fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!fill_if_closed(standard_fd)) return false;
  }
  return true;
}

}  // namespace marqueth
