// The temporary file "indent.xxx" in the current directory, which receives
// the formatted text. Under the directory lock an old "indent.xxx" (a
// leftover file, a planted symbolic link, a hard link) is removed by name,
// never written through, and a fresh regular file is made in its place,
// readable by its owner only until the run gives it the source's access.
// `present` says whether the name "indent.xxx" is this run's file; it is
// cleared once the file has been renamed away or removed, so that the one
// clean-up, remove_temp_file, never removes what is not ours.
// Functions return nothing or the error of the call that failed.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace marqueth {

constexpr const char* TEMP_FILE_NAME = "indent.xxx";

// The name this process makes its temporary file under: TEMP_FILE_NAME,
// but in the other jobs of a run on several files at once, each of which
// has one of its own (jobs.h).
inline const char* temp_file_name_in_use = TEMP_FILE_NAME;
inline const char* temp_file_name() { return temp_file_name_in_use; }
inline void use_temp_file_name(const char* name) { temp_file_name_in_use = name; }

struct TempFile {
  int fd = -1;  // open for reading and writing until closed
  FileDevice device = 0;
  FileNumber inode = 0;
  bool present = false;
};

SystemError create_temp_file(TempFile& temp);

// Makes the temporary file where no file bears its name yet, without
// removing anything: `name_taken` is set where one does, and then nothing
// is made (create_temp_file makes it, once the name's file is known to be
// no source). Most often the name is free: so no look at it comes first.
SystemError create_fresh_temp_file(TempFile& temp, bool& name_taken);

// Closes the descriptor if it is still open and removes the name if it is
// still this run's file.
void remove_temp_file(TempFile& temp);

// Closes the descriptor if it is still open and leaves the file for the
// user: nothing of it is lost, since only a synced file is ever kept with
// text in it.
void keep_temp_file(TempFile& temp);

// Gives a kept "indent.xxx" that holds the formatted text a fresh name of
// its own in the current directory, "indent-" and a few letters and digits
// and ".xxx", put in `kept_name`, so that the run on a next file, which
// makes "indent.xxx" anew, does not remove it. An existing file is never
// replaced. On a failure the text is still in "indent.xxx".
constexpr size_t KEPT_NAME_SIZE = 32;
SystemError set_aside_temp_file(char (&kept_name)[KEPT_NAME_SIZE]);

}  // namespace marqueth
