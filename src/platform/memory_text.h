// Texts held in memory as anonymous files (memfd; on Windows a temporary
// file that goes when it is closed), for the runs that write
// no file: --check and --diff format into one, the filter keeps its input
// and its result in two. Being descriptors, they go through the same line
// loop as a file on disk. Functions return nothing or the SystemError of
// the call that failed.
#pragma once

#include <cstddef>

#include "platform/system_error.h"

namespace marqueth {

// A new empty memory file, open for reading and writing, offset 0; `fd` is
// -1 where none could be made.
SystemError open_memory_file(int& fd);

// Empties a memory file and puts its offset at the start again.
SystemError empty_memory_file(int fd);

// All of `from_fd` from its current offset to its end, appended to `to_fd`
// (at its offset) with write_all: a failed read of the first is a READ,
// a failed write of the second a WRITE.
SystemError copy_all(int from_fd, int to_fd);


}  // namespace marqueth
