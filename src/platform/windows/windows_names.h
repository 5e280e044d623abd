// Windows side only: file names go through the run as UTF-8 and reach the
// wide API as UTF-16; descriptors are C runtime descriptors over handles,
// always in binary mode.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace marqueth {

// `name` (UTF-8) in UTF-16; empty where it is not UTF-8, which no file has
// as its name, so that opening it fails.
std::wstring wide_name(const char* name);

// `name` (UTF-16) in UTF-8.
std::string utf8_name(const wchar_t* name);

// A descriptor in binary mode for `handle`, which it then owns: 0, or an
// error number with the handle closed.
int descriptor_for(HANDLE handle, int flags, int& fd);

HANDLE handle_of(int fd);

// A FILETIME count (100-nanosecond steps since 1601) as Unix time.
timespec filetime_to_timespec(int64_t steps);

// The handle of the lock file "indent.lck", closed by the clean-up of a
// console event so that the file can be removed (nullptr while none).
void set_interrupt_lock_handle(HANDLE handle);

}  // namespace marqueth
