// The Windows side of the plain reads and writes of platform.h, on the C
// runtime's descriptors, with each failure given the Win32 code of the call
// below the runtime.
// clang-format off
// windows.h first: the other system headers build on it.
#include <windows.h>
// clang-format on

#include <io.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "windows_names.h"

namespace marqueth {

namespace {

// The system's number for a read or a write of the C runtime that failed
// with errno `error`: the Win32 code that the runtime kept beside it, set
// from GetLastError when the call below it failed; `error` itself for a
// failure of the runtime's own (0 there).
int system_number(int error) {
  unsigned long system_error = _doserrno;
  return system_error != 0 ? static_cast<int>(system_error) : error;
}

// ReadFile and WriteFile at an offset move the file pointer of a handle
// opened for synchronous access: it is put back where it was.
struct HeldPointer {
  HANDLE handle;
  LARGE_INTEGER here;
};

bool hold_pointer(HeldPointer& held, int fd) {
  held.handle = handle_of(fd);
  LARGE_INTEGER zero = {};
  return SetFilePointerEx(held.handle, zero, &held.here, FILE_CURRENT) != 0;
}

void put_pointer_back(const HeldPointer& held) {
  SetFilePointerEx(held.handle, held.here, nullptr, FILE_BEGIN);
}

OVERLAPPED at_offset(int64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return at;
}

DWORD at_most_a_gigabyte(size_t size) {
  return size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
}

}  // namespace

Transfer read_some(int fd, char* buffer, size_t size) {
  SystemError fault = injected_fault(Operation::READ);
  if (failed(fault)) return {0, fault};
  for (;;) {
    auto got = read(fd, buffer, size);
    if (got >= 0) return {static_cast<size_t>(got), {}};
    if (errno != EINTR) return {0, {Operation::READ, system_number(errno)}};
  }
}

Transfer read_at(int fd, char* buffer, size_t size, int64_t offset) {
  SystemError fault = injected_fault(Operation::READ);
  if (failed(fault)) return {0, fault};
  HeldPointer held;
  if (!hold_pointer(held, fd)) return {0, {Operation::READ, static_cast<int>(GetLastError())}};
  OVERLAPPED at = at_offset(offset);
  DWORD got = 0;
  BOOL read = ReadFile(held.handle, buffer, at_most_a_gigabyte(size), &got, &at);
  DWORD error = read ? 0 : GetLastError();
  put_pointer_back(held);
  if (!read && error != ERROR_HANDLE_EOF) return {0, {Operation::READ, static_cast<int>(error)}};
  return {got, {}};
}

Transfer write_some(int fd, const char* data, size_t length, int64_t offset) {
  SystemError fault = injected_fault(Operation::WRITE);
  if (failed(fault)) return {0, fault};
  if (offset < 0) {
    for (;;) {
      auto written = write(fd, data, length);
      if (written >= 0) return {static_cast<size_t>(written), {}};
      if (errno != EINTR) return {0, {Operation::WRITE, system_number(errno)}};
    }
  }
  HeldPointer held;
  if (!hold_pointer(held, fd)) return {0, {Operation::WRITE, static_cast<int>(GetLastError())}};
  OVERLAPPED at = at_offset(offset);
  DWORD written = 0;
  BOOL wrote = WriteFile(held.handle, data, at_most_a_gigabyte(length), &written, &at);
  DWORD error = wrote ? 0 : GetLastError();
  put_pointer_back(held);
  if (!wrote) return {0, {Operation::WRITE, static_cast<int>(error)}};
  return {written, {}};
}

SystemError truncate_to_empty(int fd) {
  SystemError fault = injected_fault(Operation::TRUNCATE);
  if (failed(fault)) return fault;
  if (ftruncate(fd, 0) != 0) return {Operation::TRUNCATE, system_number(errno)};
  return {};
}

SystemError rewind_file(int fd) {
  SystemError fault = injected_fault(Operation::SEEK);
  if (failed(fault)) return fault;
  if (_lseeki64(fd, 0, SEEK_SET) == 0) return {};
  DWORD error = GetLastError();
  return {Operation::SEEK, error != 0 ? static_cast<int>(error) : ERROR_SEEK};
}

SystemError empty_file(int fd) {
  SystemError fault = injected_fault(Operation::TRUNCATE);
  if (failed(fault)) return fault;
  HANDLE handle = handle_of(fd);
  LARGE_INTEGER zero = {};
  if (!SetFilePointerEx(handle, zero, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)) {
    return {Operation::TRUNCATE, static_cast<int>(GetLastError())};
  }
  return {};
}

}  // namespace marqueth
