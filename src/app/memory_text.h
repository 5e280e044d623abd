// Texts held in memory as anonymous files (memfd; on Windows a temporary
// file that goes when it is closed), for the runs that write
// no file: --check and --diff format into one, the filter keeps its input
// and its result in two. Being descriptors, they go through the same line
// loop as a file on disk. Functions return 0 or an errno value.
#pragma once

#include <cstddef>

namespace marqueth {

// A new empty memory file, open for reading and writing, offset 0.
int open_memory_file(int& fd);

// Empties a memory file and puts its offset at the start again.
int empty_memory_file(int fd);

struct CopyOutcome {
  int read_error;   // errno of a failed read of the source
  int write_error;  // errno of a failed write of the target
};

// All of `from_fd` from its current offset to its end, appended to `to_fd`.
CopyOutcome copy_all(int from_fd, int to_fd);

// `length` bytes of `data` written to `fd` whole; 0 or the error number.
int write_all(int fd, const char* data, size_t length);

// Whether `first_fd` and `second_fd` hold the same bytes, each read from
// offset 0 whatever its offset; 0 or the errno of a failed read.
int compare_contents(int first_fd, int second_fd, bool& same);

}  // namespace marqueth
