#include "platform/interrupt.h"

#include <unistd.h>

#include <csignal>

namespace marqueth {

namespace {

constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

const char* volatile cleanup_temp_name = nullptr;
const char* volatile cleanup_extra_name = nullptr;
const char* volatile cleanup_lock_name = nullptr;

void on_signal(int signal_number) {
  // Only async-signal-safe calls here.
  const char* temp_name = cleanup_temp_name;
  const char* extra_name = cleanup_extra_name;
  if (extra_name != nullptr) unlink(extra_name);
  if (temp_name != nullptr) unlink(temp_name);
  // Last: the lock is held until everything under it is gone.
  const char* lock_name = cleanup_lock_name;
  if (lock_name != nullptr) unlink(lock_name);
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// The handlers stay once installed (disarming clears only the names), so
// each process installs them once, not once a file.
bool handlers_installed = false;

void install_handlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : CLEANUP_SIGNALS) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : CLEANUP_SIGNALS) {
    // A signal the caller set to be ignored (nohup, a background job) stays so.
    struct sigaction previous = {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void arm_interrupt_cleanup(const char* temp_name) {
  cleanup_temp_name = temp_name;
  install_handlers();
}

void set_interrupt_lock_file(const char* lock_name) {
  cleanup_lock_name = lock_name;
  if (lock_name != nullptr) install_handlers();
}

void block_interrupt_signals(sigset_t& saved) {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal_number : CLEANUP_SIGNALS) sigaddset(&blocked, signal_number);
  sigprocmask(SIG_BLOCK, &blocked, &saved);
}

void restore_signals(const sigset_t& saved) { sigprocmask(SIG_SETMASK, &saved, nullptr); }

void set_interrupt_extra(const char* extra_name) { cleanup_extra_name = extra_name; }

void disarm_interrupt_cleanup() {
  cleanup_extra_name = nullptr;
  cleanup_temp_name = nullptr;
}

}  // namespace marqueth
