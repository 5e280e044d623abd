#include "app/diff_helper.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace marqueth {

namespace {

// Descriptors in the helper: the two texts.
constexpr int HELPER_FROM_FD = 3;
constexpr int HELPER_TO_FD = 4;

// Where an installed helper stands, from the program's directory: the
// package's libexec folder (CMake gives it), since it is no command of its own.
#ifndef MARQUETH_HELPER_FROM_BINDIR
#define MARQUETH_HELPER_FROM_BINDIR "../libexec/marqueth"
#endif

// The helper's full name: this program's directory, `folder` ("" or a path
// ending in "/") and DIFF_HELPER_NAME.
bool helper_path(char (&path)[PATH_MAX], const char* folder) {
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = 0;
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return false;
  size_t room = sizeof path - static_cast<size_t>(slash + 1 - path);
  int written = std::snprintf(slash + 1, room, "%s%s", folder, DIFF_HELPER_NAME);
  return written >= 0 && static_cast<size_t>(written) < room;
}

// The helper beside the program (a build tree), or else where it is
// installed; 0 or the errno of the last one tried.
int find_helper(char (&path)[PATH_MAX]) {
  if (!helper_path(path, "")) return ENOENT;
  if (access(path, X_OK) == 0) return 0;
  if (!helper_path(path, MARQUETH_HELPER_FROM_BINDIR "/")) return ENOENT;
  return access(path, X_OK) == 0 ? 0 : errno;
}

void put_time(char (&text)[48], const timespec& time) {
  std::snprintf(text, sizeof text, "%lld.%09ld", static_cast<long long>(time.tv_sec),
                static_cast<long>(time.tv_nsec));
}

// The child's status when the helper could not be started, as shells have it.
constexpr int NOT_STARTED = 127;

// In the child: the texts on 3 and 4, then the helper.
[[noreturn]] void run_helper(const char* path, int from_fd, int to_fd, const char* const* argv) {
  // Out of the way of 3 and 4 first, so that neither dup2 overwrites the other.
  int from_high = fcntl(from_fd, F_DUPFD, 10);
  int to_high = fcntl(to_fd, F_DUPFD, 10);
  if (from_high < 0 || to_high < 0 || dup2(from_high, HELPER_FROM_FD) < 0 ||
      dup2(to_high, HELPER_TO_FD) < 0) {
    _exit(NOT_STARTED);
  }
  execv(path, const_cast<char* const*>(argv));
  _exit(NOT_STARTED);
}

}  // namespace

DiffOutcome show_diff(int from_fd, const timespec& from_time, int to_fd, const timespec& to_time,
                      const char* name) {
  char path[PATH_MAX];
  int error = find_helper(path);
  if (error != 0) return {false, error};
  char from_text[48];
  char to_text[48];
  put_time(from_text, from_time);
  put_time(to_text, to_time);
  const char* argv[] = {DIFF_HELPER_NAME, name, from_text, to_text, nullptr};
  pid_t child = fork();
  if (child < 0) return {false, errno};
  if (child == 0) run_helper(path, from_fd, to_fd, argv);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {true, errno};
  }
  if (!WIFEXITED(status)) return {true, EINTR};  // ended by a signal
  if (WEXITSTATUS(status) == NOT_STARTED) return {false, ENOEXEC};
  return {true, WEXITSTATUS(status)};
}

}  // namespace marqueth
