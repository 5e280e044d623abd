// Runs of marqueth as another user, with real ids: setpriv sets the real
// and effective user and group and the supplementary groups, so that the
// kernel's own permission checks apply. The program run is a copy in a
// scratch directory that user can reach, wherever the checkout is. Tests
// that need it skip where the test is not root, setpriv is missing or that
// user cannot reach the scratch directory.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {

constexpr uid_t TEST_USER = 1234;
constexpr gid_t TEST_GROUP = 1234;
constexpr gid_t OTHER_GROUP = 2345;

// A copy of the built marqueth, and of marqueth-diff beside it, in a
// directory of their own under the scratch base, open to every user: the
// build directory may sit where the test user cannot reach it (a checkout
// in root's home, or in a mktemp -d directory). path() is empty where no
// copy could be made there or the test user cannot run it.
class BinaryForOtherUsers {
 public:
  BinaryForOtherUsers() {
    if (geteuid() != 0 || shell("command -v setpriv >/dev/null 2>&1") != 0) return;
    std::string pattern = default_scratch_base() + "/marqueth-bin-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (mkdtemp(name.data()) == nullptr) return;
    directory_ = name.data();
    std::string built = marqueth_binary();
    std::string helper = built.substr(0, built.rfind('/') + 1) + "marqueth-diff";
    std::string copy = directory_ + "/marqueth";
    if (chmod(directory_.c_str(), 0755) != 0 ||
        shell("cp '" + built + "' '" + copy + "' && chmod 0755 '" + copy + "' && { test ! -e '" +
              helper + "' || cp '" + helper + "' '" + directory_ + "/'; }") != 0) {
      return;
    }
    // Reached and run by the test user, or not at all.
    if (shell("setpriv --reuid=" + std::to_string(TEST_USER) +
              " --regid=" + std::to_string(TEST_GROUP) + " --clear-groups '" + copy +
              "' --version >/dev/null 2>&1") == 0) {
      path_ = copy;
    }
  }
  ~BinaryForOtherUsers() {
    if (!directory_.empty()) shell("rm -rf '" + directory_ + "'");
  }
  BinaryForOtherUsers(const BinaryForOtherUsers&) = delete;
  BinaryForOtherUsers& operator=(const BinaryForOtherUsers&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

// The program as the test user runs it: made once for the test process.
inline const std::string& binary_for_other_users() {
  static BinaryForOtherUsers binary;
  return binary.path();
}

// Root, setpriv, and a copy of the program that the test user can run.
inline bool can_run_as_other_user() {
  return geteuid() == 0 && shell("command -v setpriv >/dev/null 2>&1") == 0 &&
         !binary_for_other_users().empty();
}

// Why a test that runs the program as another user skips itself.
constexpr const char* OTHER_USER_NEEDS =
    "needs root, setpriv and a scratch directory the test user can reach (TMPDIR or /tmp)";

// `supplementary` is a comma-separated list of group ids, or "" for none.
inline RunResult run_marqueth_as(uid_t user, gid_t group, const std::string& supplementary,
                                 const std::string& directory,
                                 const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{
      "setpriv", "--reuid=" + std::to_string(user), "--regid=" + std::to_string(group),
      supplementary.empty() ? "--clear-groups" : "--groups=" + supplementary,
      binary_for_other_users()};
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
