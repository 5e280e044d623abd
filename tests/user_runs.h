// Runs of marqueth as another user, with real ids: setpriv sets the real
// and effective user and group and the supplementary groups, so that the
// kernel's own permission checks apply. Tests that need it skip where the
// test is not root or setpriv is missing.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {

constexpr uid_t TEST_USER = 1234;
constexpr gid_t TEST_GROUP = 1234;
constexpr gid_t OTHER_GROUP = 2345;

inline bool can_run_as_other_user() {
  return geteuid() == 0 && shell("command -v setpriv >/dev/null 2>&1") == 0;
}

// `supplementary` is a comma-separated list of group ids, or "" for none.
inline RunResult run_marqueth_as(uid_t user, gid_t group, const std::string& supplementary,
                                 const std::string& directory,
                                 const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{
      "setpriv", "--reuid=" + std::to_string(user), "--regid=" + std::to_string(group),
      supplementary.empty() ? "--clear-groups" : "--groups=" + supplementary, marqueth_binary()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_program(directory, argv);
}

// A directory inside `scratch` owned by `user` and `group` with `mode`; the
// scratch directory is opened to everyone for search so that it is reached.
inline std::string owned_directory(const ScratchDir& scratch, const std::string& name, uid_t user,
                                   gid_t group, mode_t mode) {
  chmod(scratch.path().c_str(), 0755);
  std::string path = scratch.file(name);
  mkdir(path.c_str(), 0700);
  if (chown(path.c_str(), user, group) != 0 || chmod(path.c_str(), mode) != 0) return "";
  return path;
}

struct Ownership {
  uid_t user;
  gid_t group;
  int mode;
  bool operator==(const Ownership& other) const {
    return user == other.user && group == other.group && mode == other.mode;
  }
};

inline Ownership ownership_of(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), -1};
  return {status.st_uid, status.st_gid, static_cast<int>(status.st_mode & 07777)};
}

inline void PrintTo(const Ownership& o, std::ostream* out) {
  *out << o.user << ":" << o.group << " 0" << std::oct << o.mode << std::dec;
}

}  // namespace marqueth_test
