#include "platform/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/interrupt.h"
#include "platform/memory_text.h"
#include "platform/replacement_policy.h"
#include "platform/source_file.h"

namespace marqueth {

namespace {

// "<directory of the target>/.indent.XXXXXX", the pattern for mkostemp.
SystemError make_neighbour_pattern(const char* target_name, char (&pattern)[PATH_MAX]) {
  const char* slash = std::strrchr(target_name, '/');
  int length = slash == nullptr ? std::snprintf(pattern, sizeof pattern, "./.indent.XXXXXX")
                                : std::snprintf(pattern, sizeof pattern, "%.*s/.indent.XXXXXX",
                                                static_cast<int>(slash - target_name), target_name);
  if (length < 0 || length >= static_cast<int>(sizeof pattern)) {
    return {Operation::OPEN, ENAMETOOLONG};
  }
  return {};
}

// Opens the temporary file again for reading, making sure it is still the
// file this run wrote.
SystemError reopen_temp(const TempFile& temp, int& fd) {
  fd = open(temp_file_name(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {Operation::OPEN, errno};
  struct stat status;
  if (fstat(fd, &status) != 0) return {Operation::STATUS, errno};
  if (status.st_dev != temp.device || status.st_ino != temp.inode) {
    return {Operation::OPEN, ESTALE};
  }
  return {};
}

SystemError fill_neighbour(int from_fd, int neighbour_fd, const struct stat& source) {
  SystemError error = give_source_access(neighbour_fd, source);
  if (!failed(error)) error = copy_all(from_fd, neighbour_fd);
  if (!failed(error)) error = injected_fault(Operation::SYNC);
  if (!failed(error) && fsync(neighbour_fd) != 0) error = {Operation::SYNC, errno};
  if (close(neighbour_fd) != 0 && !failed(error)) error = {Operation::SYNC, errno};
  return error;
}

// The rename of `from` over `to`, unless the seam fails it.
SystemError rename_over(const char* from, const char* to) {
  SystemError fault = injected_fault(Operation::RENAME);
  if (failed(fault)) return fault;
  if (rename(from, to) != 0) return {Operation::RENAME, errno};
  return {};
}

// The source looked at just before its rename: nothing where it is still
// the file read.
ReplaceOutcome source_check(const char* target_name, const struct stat& source) {
  SourceCheck check = check_source_unchanged(target_name, source);
  if (check.state == SourceState::CHANGED) return {ReplaceResult::SOURCE_CHANGED, {}};
  if (check.state == SourceState::UNKNOWN) return {ReplaceResult::FAILED, check.error};
  return {ReplaceResult::REPLACED, {}};
}

ReplaceOutcome failure(const SystemError& error) { return {ReplaceResult::FAILED, error}; }

ReplaceOutcome copy_into_place(const TempFile& temp, const char* target_name,
                               const struct stat& source) {
  static char neighbour[PATH_MAX];
  SystemError error = make_neighbour_pattern(target_name, neighbour);
  if (failed(error)) return failure(error);
  int from_fd = -1;
  error = reopen_temp(temp, from_fd);
  if (failed(error)) {
    if (from_fd >= 0) close(from_fd);
    return failure(error);
  }
  // No signal may come between the copy's making and its naming for
  // clean-up.
  sigset_t saved;
  block_interrupt_signals(saved);
  int neighbour_fd = mkostemp(neighbour, O_CLOEXEC);
  if (neighbour_fd < 0) error = {Operation::OPEN, errno};
  if (!failed(error)) set_interrupt_extra(neighbour);
  restore_signals(saved);
  if (failed(error)) {
    close(from_fd);
    return failure(error);
  }
  error = fill_neighbour(from_fd, neighbour_fd, source);
  close(from_fd);  // read only: nothing can be lost by its close
  // The copy took time: the source is looked at again just before its rename.
  ReplaceOutcome outcome = failed(error) ? failure(error) : source_check(target_name, source);
  if (outcome.result == ReplaceResult::REPLACED) {
    error = rename_over(neighbour, target_name);
    if (failed(error)) outcome = failure(error);
  }
  if (outcome.result != ReplaceResult::REPLACED) unlink(neighbour);
  set_interrupt_extra(nullptr);
  return outcome;
}

// Under the directory lock "indent.xxx" is this run's file; a run that
// could not take the lock must still never rename another run's file.
SystemError check_temp_is_ours(const TempFile& temp) {
  struct stat status;
  if (lstat(temp_file_name(), &status) != 0) return {Operation::STATUS, errno};
  if (status.st_dev != temp.device || status.st_ino != temp.inode) {
    return {Operation::STATUS, ESTALE};
  }
  return {};
}

}  // namespace

ReplaceOutcome replace_source(TempFile& temp, const char* target_name, const struct stat& source) {
  SystemError error = check_temp_is_ours(temp);
  if (failed(error)) return failure(error);
  ReplaceOutcome checked = source_check(target_name, source);
  if (checked.result != ReplaceResult::REPLACED) return checked;
  error = rename_over(temp_file_name(), target_name);
  if (!failed(error)) {
    temp.present = false;
    return {ReplaceResult::REPLACED, {}};
  }
  if (error.code != CROSS_DEVICE_ERROR) return failure(error);
  return copy_into_place(temp, target_name, source);
}

}  // namespace marqueth
