#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/interrupt.h"
#include "platform/lock_wait.h"

namespace marqueth {

namespace {

// Holders remove the file as they leave; a waiter may find it gone this
// many times in a row before it gives up.
constexpr int LOCK_FILE_ATTEMPTS = 1000;

// One try: 0 with the lock held on the file that bears the name, EAGAIN
// when the file locked was removed meanwhile, or another errno value.
int try_lock_file(DirectoryLock& lock, WaitNotice say_waiting) {
  int fd = open(LOCK_FILE_NAME, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  struct stat held;
  int error = fstat(fd, &held) != 0 ? errno : 0;
  // A FIFO, a device, a hard link to some other file or a file with text
  // in it is no lock of ours: it is never used, nor removed.
  if (error == 0 && (!S_ISREG(held.st_mode) || held.st_nlink > 1 || held.st_size != 0)) {
    error = EEXIST;
  }
  if (error == 0) error = wait_for_lock(fd, say_waiting).code;
  struct stat named;
  if (error == 0 && (lstat(LOCK_FILE_NAME, &named) != 0 || named.st_dev != held.st_dev ||
                     named.st_ino != held.st_ino)) {
    error = EAGAIN;
  }
  if (error != 0) {
    close(fd);  // read only; its lock, if any, goes with it
    return error;
  }
  lock.fd = fd;
  lock.on_lock_file = true;
  set_interrupt_lock_file(LOCK_FILE_NAME);
  return 0;
}

int take_lock_file(DirectoryLock& lock, WaitNotice say_waiting) {
  int error = EAGAIN;
  for (int attempt = 0; attempt < LOCK_FILE_ATTEMPTS && error == EAGAIN; ++attempt) {
    error = try_lock_file(lock, say_waiting);
  }
  return error;
}

// Whether the name still stands for the empty file this run holds.
bool name_is_held_file(const DirectoryLock& lock) {
  struct stat held;
  struct stat named;
  return fstat(lock.fd, &held) == 0 && lstat(LOCK_FILE_NAME, &named) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino && named.st_size == 0;
}

}  // namespace

SystemError take_directory_lock(DirectoryLock& lock, WaitNotice say_waiting) {
  lock = DirectoryLock{};
  lock.fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.fd < 0 && errno == EACCES) {
    int error = take_lock_file(lock, say_waiting);
    if (error != 0) lock.unlocked_error = {Operation::LOCK, error};
    return {};
  }
  if (lock.fd < 0) return {Operation::OPEN, errno};
  return wait_for_lock(lock.fd, say_waiting);
}

void release_directory_lock(DirectoryLock& lock) {
  if (lock.on_lock_file) {
    // Removed while still held, so that no waiter keeps a lock on a file
    // without a name; no signal may come between the two steps.
    sigset_t saved;
    block_interrupt_signals(saved);
    if (name_is_held_file(lock)) unlink(LOCK_FILE_NAME);
    set_interrupt_lock_file(nullptr);
    restore_signals(saved);
  }
  if (lock.fd >= 0) close(lock.fd);  // the lock goes with the descriptor
  lock = DirectoryLock{};
}

}  // namespace marqueth
