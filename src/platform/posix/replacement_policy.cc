#include "platform/replacement_policy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace marqueth {

namespace {

constexpr mode_t PERMISSION_BITS = 07777;
constexpr mode_t OWNER_BITS = 0700;
constexpr mode_t WRITE_BITS = 0222;

}  // namespace

SystemError give_source_access(int fd, const struct stat& source) {
  SystemError fault = injected_fault(Operation::ACCESS);
  if (failed(fault)) return fault;
  bool kept = fchown(fd, source.st_uid, source.st_gid) == 0;
  if (!kept) {
    // Whoever may not give the file away may still give it one of their
    // own groups; the file is theirs, since they made it.
    kept = fchown(fd, static_cast<uid_t>(-1), source.st_gid) == 0 && geteuid() == source.st_uid;
  }
  mode_t mode = source.st_mode & PERMISSION_BITS;
  if (!kept) mode &= OWNER_BITS;
  // After fchown, which may clear the set-id bits.
  if (fchmod(fd, mode) != 0) return {Operation::ACCESS, errno};
  return {};
}

bool caller_may_write(const char* target_name, const struct stat& source) {
  if (geteuid() == 0) return (source.st_mode & WRITE_BITS) != 0;
  // Other failures than a refusal are left for the rename to report.
  return faccessat(AT_FDCWD, target_name, W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

}  // namespace marqueth
