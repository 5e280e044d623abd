// Whether a file name given as the source names "indent.xxx" itself: the
// same file under any name (./indent.xxx, a full path, a hard link, a
// symbolic link to it). Checked before "indent.xxx" is touched, since
// making it anew would destroy such a source.
#pragma once

#include "platform/platform.h"

namespace marqueth {

bool same_file(const FileStatus& one, const FileStatus& other);

bool is_temp_file(const char* source_name);

// Whether `source_name` names the file open on `fd` (the lock file).
bool is_file_open_on(const char* source_name, int fd);

}  // namespace marqueth
