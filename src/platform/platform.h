// The system under the program, as far as the rest of src/ needs to know
// it: no other folder includes a system header. The run asks the system for
// a handful of things (open the source, make "indent.xxx" exclusively, lock
// the directory, flush and sync, put one file in another's place in one
// step, remove, clean up on Ctrl-C) and those are done by the modules whose
// headers state them: source_file.h, temp_file.h, temp_alias.h,
// directory_lock.h, durable_sync.h, replace.h, replacement_policy.h,
// interrupt.h, process_setup.h, memory_text.h (the memory file), and for
// the screen console_system.h, all in src/platform. Each has one side for
// POSIX in src/platform/posix and one for Windows in src/platform/windows,
// which CMake chooses between; so do the types below, from the
// platform_types.h of either folder. Descriptors are C runtime descriptors
// on both sides, always in binary mode, so that the text is passed byte for
// byte. Error numbers are the system's own: errno values on POSIX, Win32
// error codes on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "platform_types.h"

namespace marqueth {

constexpr int STANDARD_INPUT_FD = 0;
constexpr int STANDARD_OUTPUT_FD = 1;
constexpr int STANDARD_ERROR_FD = 2;

// Reads up to `size` bytes at `offset` without moving the descriptor's
// offset: how many were read (0 at the end), or minus the error number.
int64_t read_at(int fd, char* buffer, size_t size, int64_t offset);

// Reads up to `size` bytes from the descriptor's offset, again where a
// signal cut the read short: how many were read (0 at the end), or minus
// the C runtime's errno (io_error_number gives the system's number).
int64_t read_some(int fd, char* buffer, size_t size);

// Writes up to `length` bytes at the descriptor's offset, again where a
// signal cut the write short: how many were written, or minus the C
// runtime's errno.
int64_t write_some(int fd, const char* data, size_t length);

// Cuts a file open for writing to nothing, leaving its offset where it is:
// 0, or the C runtime's errno.
int truncate_to_empty(int fd);

// Moves the descriptor's offset to the start; 0 or the error number.
int rewind_file(int fd);

// Cuts a file open for writing to nothing and moves its offset to the start;
// 0 or the error number.
int empty_file(int fd);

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

// The system's error number for a read or a write through the C runtime
// (textio, the memory files) that failed with errno `error`: `error` itself
// on POSIX; on Windows the Win32 code that the runtime kept beside it.
int io_error_number(int error);

// The text of an error number, for the notes on standard error.
const char* error_text(int error);

}  // namespace marqueth
