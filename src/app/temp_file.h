// The temporary file "indent.xxx" in the current directory, which receives
// the formatted text. Runs in the same directory share that name, so a run
// first takes an exclusive lock on the directory and holds it until the
// process ends; a second run waits for the first. Under the lock an old
// "indent.xxx" (a leftover file, a planted symbolic link, a hard link) is
// removed by name, never written through, and a fresh regular file is made
// in its place, readable by its owner only until set_temp_mode widens it.
// Functions return 0 or an errno value.
#pragma once

#include <sys/types.h>

namespace marqueth {

constexpr const char* TEMP_FILE_NAME = "indent.xxx";

struct TempFile {
  int fd;  // open for reading and writing
  dev_t device;
  ino_t inode;
};

// Waits for, then takes, the lock on the current directory.
int lock_working_directory();

// True when `source_name` names the temporary file itself (the same file
// under any name: ./indent.xxx, a full path, a hard link, a link to it).
bool is_temp_file(const char* source_name);

int create_temp_file(TempFile& temp);

// The mode of the rewritten file: what a new file gets under the umask, but
// never an access that the source did not grant.
mode_t replacement_mode(mode_t source_mode);

// Flushes nothing itself: syncs the written temporary file and closes it.
int sync_and_close_temp_file(TempFile& temp);

}  // namespace marqueth
