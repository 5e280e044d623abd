// Syncing what a run wrote: a file's data before it takes the source's
// place, and after the rename the directories whose entries changed, so
// that a run that ended well does not come back as the old text after a
// power cut. Functions return nothing or the error. Windows
// syncs no directory: there the replace itself is written through.
#pragma once

#include <cstdint>

#include "platform/system_error.h"

namespace marqueth {

// Starts writing `length` bytes of the file from `offset` to the disk and
// returns at once, so that a later sync has only the rest to wait for. A
// hint: where the system has no such call (Windows), or it fails, nothing
// happens.
void start_writeback(int fd, uint64_t offset, uint64_t length);

// Syncs the file and closes it; `fd` is -1 afterwards, whatever happened.
SystemError sync_and_close(int& fd);

// Syncs the directory that holds `file_name` (a path as typed, or a bare
// name for the current directory). A directory that may be searched but
// not read cannot be opened to be synced: then the whole file system of
// `fallback_fd`, a descriptor of a file in it, is synced instead (nothing,
// for -1).
SystemError sync_directory_of(const char* file_name, int fallback_fd);

// Syncs the directory open on `fd` (the current one, as the lock holds it).
SystemError sync_directory_fd(int fd);

// After a rename from the current directory, open on `current_fd` (as the
// lock holds it), to `file_name`: syncs the directory that holds
// `file_name` as sync_directory_of does, and the current one where that
// is another directory, with no look at the current one by name. The
// first failure, if any.
SystemError sync_directory_of_and_current(const char* file_name, int fallback_fd, int current_fd);

// Whether the directory that holds `file_name` is the current directory.
bool in_current_directory(const char* file_name);

}  // namespace marqueth
