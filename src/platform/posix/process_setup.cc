#include "platform/process_setup.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace marqueth {

bool prepare_process() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // One look at all three: a closed descriptor reports POLLNVAL.
  struct pollfd standard[] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  if (poll(standard, 3, 0) < 0) return false;
  for (const struct pollfd& entry : standard) {
    if ((entry.revents & POLLNVAL) == 0) continue;
    // The lowest free descriptor is taken, and the lower ones are open by now.
    int fd = open("/dev/null", O_RDWR);
    if (fd == entry.fd) continue;
    if (fd >= 0) close(fd);
    return false;
  }
  return true;
}

}  // namespace marqueth
