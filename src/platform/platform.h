// The system under the program, as far as the rest of src/ needs to know
// it: no other folder includes a system header. The run asks the system for
// a handful of things (open the source, make "indent.xxx" exclusively, lock
// the directory, flush and sync, put one file in another's place in one
// step, remove, clean up on Ctrl-C) and those are done by the modules whose
// headers state them: source_file.h, temp_file.h, temp_alias.h,
// directory_lock.h, durable_sync.h, replace.h, replacement_policy.h,
// interrupt.h, process_setup.h, memory_text.h (the memory file),
// side_job.h (work on a thread beside the caller's), and for
// the screen console_system.h, all in src/platform. Each has one side for
// POSIX in src/platform/posix and one for Windows in src/platform/windows,
// which CMake chooses between; so do the types below, from the
// platform_types.h of either folder. Descriptors are C runtime descriptors
// on both sides, always in binary mode, so that the text is passed byte for
// byte. Every operation that can fail says so with a SystemError
// (system_error.h), whose number is the system's own: an errno value on
// POSIX, a Win32 error code on Windows. Every operation asks the fault
// seam (fault_seam.h) first, through which a test makes it fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "platform/fault_seam.h"
#include "platform/system_error.h"
#include "platform_types.h"

namespace marqueth {

constexpr int STANDARD_INPUT_FD = 0;
constexpr int STANDARD_OUTPUT_FD = 1;
constexpr int STANDARD_ERROR_FD = 2;

// Reads up to `size` bytes at `offset` without moving the descriptor's
// offset, again where a signal cut the read short: how many were read (0
// at the end), or the error.
Transfer read_at(int fd, char* buffer, size_t size, int64_t offset);

// Reads up to `size` bytes from the descriptor's offset, again where a
// signal cut the read short: how many were read (0 at the end), or the
// error.
Transfer read_some(int fd, char* buffer, size_t size);

// One write of up to `length` bytes, at the descriptor's offset where
// `offset` is negative and at `offset` otherwise, again where a signal cut
// it short: how many were written, or the error. For the loop below.
Transfer write_some(int fd, const char* data, size_t length, int64_t offset);

// The one write loop of the program: all `length` bytes of `data` written,
// at the descriptor's offset where `offset` is negative and from `offset`
// otherwise, going on after short writes and signals. Nothing, or the error
// of the write that failed (what was written before it stays written).
// Defined here, inline: in a file of its own it changed how link-time
// optimisation built the line loop around the writer's spill, at a cost of
// about six instructions a line.
inline SystemError write_all_from(int fd, const char* data, size_t length, int64_t offset) {
  while (length > 0) {
    Transfer written = write_some(fd, data, length, offset);
    if (failed(written.error)) return written.error;
    data += written.bytes;
    length -= written.bytes;
    if (offset >= 0) offset += static_cast<int64_t>(written.bytes);
  }
  return {};
}

// At the descriptor's offset.
inline SystemError write_all(int fd, const char* data, size_t length) {
  return write_all_from(fd, data, length, -1);
}

// At `offset` of a regular file, leaving the descriptor's offset where it
// is (the writer thread's pwrite).
inline SystemError write_all_at(int fd, const char* data, size_t length, uint64_t offset) {
  return write_all_from(fd, data, length, static_cast<int64_t>(offset));
}

// Cuts a file open for writing to nothing, leaving its offset where it is.
SystemError truncate_to_empty(int fd);

// Moves the descriptor's offset to the start.
SystemError rewind_file(int fd);

// Cuts a file open for writing to nothing and moves its offset to the start.
SystemError empty_file(int fd);

// Closes a descriptor opened for reading only, or one whose text is being
// thrown away.
void close_file(int fd);

// The time now, as the wall clock has it.
timespec current_time();

// `seconds` as the local time, and its offset from UTC as "+hhmm".
void local_time(time_t seconds, struct tm& local, char (&zone)[8]);

// Standard input, output and error pass bytes unchanged (they do on
// POSIX; the C runtime of Windows would turn LF into CR LF).
void use_binary_standard_streams();

// The text of an error number, for the notes on standard error.
const char* error_text(int error);

}  // namespace marqueth
