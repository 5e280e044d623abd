// Texts held in memory as anonymous files (memfd; on Windows a temporary
// file that goes when it is closed), for the runs that write
// no file: --check and --diff format into one, the filter keeps its input
// and its result in two. Being descriptors, they go through the same line
// loop as a file on disk. Functions return nothing or the SystemError of
// the call that failed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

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

// A part of a memory file mapped to be read in place, with no copy: its
// `length` bytes from the offset asked for at `bytes`. Only for a file of
// the run's own that no one else cuts short while it is mapped (a file on
// disk can be, and reading past its end then kills the process): a memory
// file, once written. Where the system maps no part (Windows) or refuses,
// the error says so and nothing is mapped: the caller reads the bytes.
struct MappedPart {
  const char* bytes;
  size_t length;
  void* mapping;  // nullptr: nothing mapped
  size_t mapping_length;
};

// The size of a memory file, in bytes.
SystemError memory_file_size(int fd, uint64_t& size);

// Maps [offset, offset + length), which must lie within the file.
SystemError map_memory_part(int fd, uint64_t offset, size_t length, MappedPart& part);

// Lets the mapping go, if there is one; `part` maps nothing afterwards.
void unmap_memory_part(MappedPart& part);

// For a memory file that another thread is writing: waits until it holds
// `least` bytes or `complete` is set (after its last write), and gives its
// size then and whether it was complete (then the size is the last one).
SystemError wait_for_memory_file(int fd, uint64_t least, const std::atomic<bool>& complete,
                                 uint64_t& size, bool& is_complete);


}  // namespace marqueth
