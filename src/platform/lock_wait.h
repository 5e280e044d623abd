// Waiting for an exclusive flock on a descriptor, with word to the user
// when the wait is long: the lock is tried at once, then every few
// milliseconds, and if another holder still has it after LONG_LOCK_WAIT_MS
// `say_waiting` is called, once, before the wait goes on to the end.
// Returns nothing or the failed flock.
#pragma once

#include "platform/system_error.h"

namespace marqueth {

constexpr long LONG_LOCK_WAIT_MS = 1000;

// What is told of a long wait: `say` called with the caller's `context`.
struct WaitNotice {
  void (*say)(void* context);
  void* context;
};

SystemError wait_for_lock(int fd, WaitNotice say_waiting);

}  // namespace marqueth
