#include "platform/lock_wait.h"

#include <sys/file.h>
#include <time.h>

#include <cerrno>

#include "platform/fault_seam.h"

namespace marqueth {

namespace {

constexpr long RETRY_MS = 10;

long now_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// 0 when taken, EWOULDBLOCK while another holds it, or another errno.
int try_lock(int fd) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// 0 once the lock is held, or the errno of a failed flock.
int wait_for_lock_number(int fd, WaitNotice say_waiting) {
  long give_word_at = now_ms() + LONG_LOCK_WAIT_MS;
  int error;
  while ((error = try_lock(fd)) == EWOULDBLOCK) {
    if (now_ms() >= give_word_at) break;
    timespec pause = {0, RETRY_MS * 1000000};
    nanosleep(&pause, nullptr);
  }
  if (error != EWOULDBLOCK) return error;
  say_waiting.say(say_waiting.context);
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

SystemError wait_for_lock(int fd, WaitNotice say_waiting) {
  SystemError fault = injected_fault(Operation::LOCK);
  if (failed(fault)) return fault;
  int error = wait_for_lock_number(fd, say_waiting);
  if (error != 0) return {Operation::LOCK, error};
  return {};
}

}  // namespace marqueth
