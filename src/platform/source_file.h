// The source file, opened for reading. Anything but a regular file or a
// directory (which fails at its first read) is refused with EINVAL: a pipe
// or a device would never end or would be replaced by a plain file.
// `status` is the file as it was opened. A name that is a symbolic link is
// followed: `target_name` is the full path of the file it resolves to, which
// is the file to replace, so that the link stays a link; for any other name
// it is the name as typed (on Windows always: a link there is replaced
// itself, as Windows tools do). Returns nothing or the error.
#pragma once

#include <climits>
#include <ctime>

#include "platform/platform.h"

namespace marqueth {

struct SourceFile {
  int fd = -1;
  FileStatus status = {};
  const char* target_name = nullptr;
  char resolved_name[PATH_MAX] = {};
};

SystemError open_source(const char* source_name, SourceFile& source);

// Whether `target_name` still names the file opened with `opened` status.
enum class SourceState : unsigned char {
  UNCHANGED,  // the same device, inode, size and modification time
  CHANGED,    // another file, or nothing: the source is no longer the one read
  UNKNOWN,    // it could not be looked at: `error` says why
};

struct SourceCheck {
  SourceState state;
  SystemError error;
};

SourceCheck check_source_unchanged(const char* target_name, const FileStatus& opened);

// When the file of `status` was last changed.
timespec modification_time(const FileStatus& status);

// Called once the text has been read, just before the source is replaced:
// lets go of whatever would stop the replace. POSIX replaces an open file
// by name, so nothing; Windows (and Wine) may refuse to replace a file
// open anywhere, so there the descriptor is closed.
void release_source_for_replace(SourceFile& source);

// Closes the descriptor, if open; read only, so nothing can be lost.
void close_source(SourceFile& source);

}  // namespace marqueth
