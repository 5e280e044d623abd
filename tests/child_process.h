// A marqueth run as a child process that the test controls while it runs:
// started without waiting, with a chosen umask, its standard output going to
// a file, and ended with a deadline so that a hang fails the test instead of
// stopping it. Used by the tests that kill, interrupt or race runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {

struct Child {
  pid_t pid = -1;
  std::string output_path;  // where its standard output goes
};

struct Ending {
  int exit_status = -1;    // the status, when the process exited
  int signal_number = 0;   // the signal, when one ended it
  bool timed_out = false;  // the deadline passed and the test killed it
  std::string standard_output;
};

// The whole content of a file, read with one buffer of its size: fast enough
// for files of tens of MiB.
inline std::string whole_file(const std::string& path) {
  std::string content;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return content;
  struct stat status;
  if (fstat(fd, &status) == 0) content.reserve(static_cast<size_t>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return content;
}

// Where scratch directories for runs on files of many MiB go: /dev/shm
// where it is a writable memory file system, so that the run's fsync of the
// whole text does not wait for a disk; elsewhere the usual place.
inline std::string big_scratch_base() {
  return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : default_scratch_base();
}

// Starts `argv` (argv[0] looked up on PATH) in `directory` with the given
// umask; standard input is /dev/null. No core files are written, so that a
// run ended by SIGQUIT leaves nothing behind.
inline Child start_program(const std::string& directory, const std::vector<std::string>& argv,
                           const std::string& output_path = "/dev/null", mode_t mask = 022) {
  Child child;
  child.output_path = output_path;
  child.pid = fork();
  if (child.pid == 0) {
    int out_fd = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in_fd = open("/dev/null", O_RDONLY);
    if (out_fd < 0 || in_fd < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(out_fd, STDOUT_FILENO);
    dup2(in_fd, STDIN_FILENO);
    umask(mask);
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return child;
}

inline Child start_marqueth(const std::string& directory, const std::vector<std::string>& arguments,
                            const std::string& output_path = "/dev/null", mode_t mask = 022) {
  std::vector<std::string> argv{marqueth_binary()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return start_program(directory, argv, output_path, mask);
}

// True once the child has ended (it is then reaped into `ending`).
inline bool child_ended(const Child& child, Ending& ending) {
  int status = 0;
  pid_t got = waitpid(child.pid, &status, WNOHANG);
  if (got != child.pid) return false;
  if (WIFEXITED(status)) ending.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ending.signal_number = WTERMSIG(status);
  return true;
}

// Waits for the child; after `deadline_seconds` it is killed and the ending
// says timed_out. Generous deadlines only: they catch hangs, not slowness.
inline Ending finish(const Child& child, int deadline_seconds = 120) {
  Ending ending;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadline_seconds);
  while (!child_ended(child, ending)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, nullptr, 0);
      ending.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (child.output_path != "/dev/null") ending.standard_output = whole_file(child.output_path);
  return ending;
}

inline Ending run_marqueth_until(const std::string& directory,
                                 const std::vector<std::string>& arguments, mode_t mask = 022,
                                 int deadline_seconds = 120) {
  std::string output_path = directory + ".out";
  Ending ending = finish(start_marqueth(directory, arguments, output_path, mask), deadline_seconds);
  unlink(output_path.c_str());
  return ending;
}

inline bool strace_available() { return shell("strace -o /dev/null true >/dev/null 2>&1") == 0; }

inline int mode_of(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return -1;
  return static_cast<int>(status.st_mode & 07777);
}

}  // namespace marqueth_test
