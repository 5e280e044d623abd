// The Windows side of the process: descriptors, times, error texts, the
// command line, console events, the memory files and the diff helper.
// clang-format off
// windows.h first: the other system headers build on it.
#include <windows.h>
// clang-format on

#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <shellapi.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/interrupt.h"
#include "platform/memory_text.h"
#include "platform/side_job.h"
#include "platform/process_setup.h"
#include "windows_names.h"

namespace marqueth {

std::wstring wide_name(const char* name) {
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
  if (length <= 1) return std::wstring();
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, &text[0], length);
  text.resize(static_cast<size_t>(length - 1));
  return text;
}

std::string utf8_name(const wchar_t* name) {
  int length = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, -1, &text[0], length, nullptr, nullptr);
  text.resize(static_cast<size_t>(length - 1));
  return text;
}

int descriptor_for(HANDLE handle, int flags, int& fd) {
  fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    CloseHandle(handle);
    return ERROR_TOO_MANY_OPEN_FILES;
  }
  // The C runtime would otherwise turn each line feed into CR LF.
  _setmode(fd, _O_BINARY);
  return 0;
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// ---- Descriptors, times and error texts ----

void close_file(int fd) { _close(fd); }

namespace {

// FILETIME counts 100-nanosecond steps from 1601; the Unix epoch is 1970.
constexpr int64_t EPOCH_IN_FILETIME = 116444736000000000LL;
constexpr int64_t FILETIME_STEPS_PER_SECOND = 10000000;

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
int64_t days_from_civil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  unsigned year_of_era = static_cast<unsigned>(year - era * 400);
  unsigned day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<int64_t>(day_of_era) - 719468;
}

}  // namespace

timespec filetime_to_timespec(int64_t steps) {
  int64_t since_epoch = steps - EPOCH_IN_FILETIME;
  timespec time;
  time.tv_sec = static_cast<time_t>(since_epoch / FILETIME_STEPS_PER_SECOND);
  time.tv_nsec = static_cast<long>(since_epoch % FILETIME_STEPS_PER_SECOND) * 100;
  return time;
}

timespec current_time() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return filetime_to_timespec(static_cast<int64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime);
}

void local_time(time_t seconds, struct tm& local, char (&zone)[8]) {
  localtime_s(&local, &seconds);
  // The C runtime's %z is the zone's name: the offset is worked out from
  // the local time read as if it were UTC.
  int64_t as_utc = days_from_civil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                   static_cast<unsigned>(local.tm_mday)) *
                       86400 +
                   local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  int64_t offset_minutes = (as_utc - static_cast<int64_t>(seconds)) / 60;
  char sign = offset_minutes < 0 ? '-' : '+';
  if (offset_minutes < 0) offset_minutes = -offset_minutes;
  std::snprintf(zone, sizeof zone, "%c%02d%02d", sign, static_cast<int>(offset_minutes / 60 % 100),
                static_cast<int>(offset_minutes % 60));
}

const char* error_text(int error) {
  static char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  // Without its line end and full stop, as the notes put it in a sentence.
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' ||
                        text[length - 1] == '.' || text[length - 1] == ' ')) {
    --length;
  }
  if (length == 0) std::snprintf(text, sizeof text, "error %d", error);
  text[length == 0 ? std::strlen(text) : length] = 0;
  return text;
}

// ---- The process ----

namespace {

// Screen mode moves the cursor with ANSI sequences, which a console
// understands once virtual-terminal processing is on; a console that
// refuses it (before Windows 10) is driven by src/console's console calls,
// and a file or a pipe takes the bytes as they are.
void turn_on_sequences(HANDLE output) {
  DWORD mode = 0;
  if (!GetConsoleMode(output, &mode)) return;
  SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

bool prepare_process() {
  // Every descriptor opened from here on, and the three standard ones, pass
  // bytes unchanged.
  _fmode = _O_BINARY;
  for (int fd = STANDARD_INPUT_FD; fd <= STANDARD_ERROR_FD; ++fd) {
    if (_get_osfhandle(fd) != -1) {
      _setmode(fd, _O_BINARY);
      continue;
    }
    // A program started without one gets NUL there, so that no file of the
    // run ever gets a standard descriptor's number.
    int null_fd = _open("NUL", _O_RDWR | _O_BINARY);
    if (null_fd == fd) continue;
    if (null_fd >= 0) _close(null_fd);
    return false;
  }
  turn_on_sequences(GetStdHandle(STD_OUTPUT_HANDLE));
  return true;
}

void use_binary_standard_streams() {
  for (int fd = STANDARD_INPUT_FD; fd <= STANDARD_ERROR_FD; ++fd) _setmode(fd, _O_BINARY);
}

const char* const* program_arguments(int& count, const char* const* arguments) {
  // The C runtime's arguments are in the ANSI code page, which cannot hold
  // every name: the wide command line is read again and kept as UTF-8.
  static std::vector<std::string> texts;
  static std::vector<const char*> pointers;
  int wide_count = 0;
  wchar_t** wide_arguments = CommandLineToArgvW(GetCommandLineW(), &wide_count);
  if (wide_arguments == nullptr) return arguments;
  texts.clear();
  for (int index = 0; index < wide_count; ++index)
    texts.push_back(utf8_name(wide_arguments[index]));
  LocalFree(wide_arguments);
  pointers.clear();
  for (const std::string& text : texts) pointers.push_back(text.c_str());
  pointers.push_back(nullptr);
  count = wide_count;
  return pointers.data();
}

// ---- Console events ----

namespace {

// Held by the run while it makes a file and names it for clean-up, and by
// the handler while it cleans up: the handler runs on a thread of its own.
SRWLOCK cleanup_lock = SRWLOCK_INIT;
const char* volatile cleanup_temp_name = nullptr;
const char* volatile cleanup_extra_name = nullptr;
const char* volatile cleanup_lock_name = nullptr;
HANDLE volatile cleanup_lock_handle = nullptr;
bool handler_installed = false;

void remove_named(const char* name) {
  if (name != nullptr) DeleteFileW(wide_name(name).c_str());
}

BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // Never let go: the process ends here, and the run must not go on to
  // make or rename anything meanwhile.
  AcquireSRWLockExclusive(&cleanup_lock);
  remove_named(cleanup_extra_name);
  // "indent.xxx" is open for writing, shared for deletion: it goes once the
  // process has ended and its handles are closed.
  remove_named(cleanup_temp_name);
  // Last: the lock is held until everything under it is gone. It was
  // opened with no sharing, so it is closed before its name is removed.
  if (cleanup_lock_name != nullptr) {
    if (cleanup_lock_handle != nullptr) CloseHandle(cleanup_lock_handle);
    remove_named(cleanup_lock_name);
  }
  // Ended at once, without the runtime's own ending, which could wait for
  // a lock that the interrupted thread holds; the system closes every
  // handle, and "indent.xxx" goes with its own.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

void install_handler() {
  if (handler_installed) return;
  handler_installed = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
}

}  // namespace

void arm_interrupt_cleanup(const char* temp_name) {
  cleanup_temp_name = temp_name;
  install_handler();
}

void set_interrupt_extra(const char* extra_name) { cleanup_extra_name = extra_name; }

void set_interrupt_lock_file(const char* lock_name) {
  cleanup_lock_name = lock_name;
  if (lock_name != nullptr) install_handler();
}

void set_interrupt_lock_handle(HANDLE handle) { cleanup_lock_handle = handle; }

void disarm_interrupt_cleanup() {
  cleanup_extra_name = nullptr;
  cleanup_temp_name = nullptr;
}

void block_interrupt_signals(SignalMask& saved) {
  AcquireSRWLockExclusive(&cleanup_lock);
  saved.held = true;
}

void restore_signals(const SignalMask& saved) {
  if (saved.held) ReleaseSRWLockExclusive(&cleanup_lock);
}

// ---- Memory files ----

namespace {

int open_memory_file_number(int& fd) {
  // Windows has no anonymous file: a temporary file the system deletes when
  // it is closed, which the cache keeps off the disk where it can.
  wchar_t directory[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, directory) == 0) return static_cast<int>(GetLastError());
  if (GetTempFileNameW(directory, L"mqt", 0, name) == 0) return static_cast<int>(GetLastError());
  HANDLE handle =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    DeleteFileW(name);
    return static_cast<int>(error);
  }
  return descriptor_for(handle, 0, fd);
}

}  // namespace

// Memory files are read through copies: nothing is mapped.
SystemError memory_file_size(int, uint64_t& size) {
  size = 0;
  return {Operation::STATUS, ERROR_NOT_SUPPORTED};
}

SystemError map_memory_part(int, uint64_t, size_t, MappedPart& part) {
  part = MappedPart{};
  return {Operation::READ, ERROR_NOT_SUPPORTED};
}

void unmap_memory_part(MappedPart& part) { part = MappedPart{}; }

// No side job runs on Windows (side_job.h): a file is waited for only once
// it is complete, and its size is not needed then (it is not mapped).
SystemError wait_for_memory_file(int, uint64_t, const std::atomic<bool>& complete, uint64_t& size,
                                 bool& is_complete) {
  while (!complete.load(std::memory_order_acquire)) Sleep(1);
  size = 0;
  is_complete = true;
  return {};
}

SideJob* start_side_job(void (*)(void*), void*) { return nullptr; }

void finish_side_job(SideJob*) {}

void pause_for_side_job() { Sleep(0); }

SystemError open_memory_file(int& fd) {
  fd = -1;
  SystemError fault = injected_fault(Operation::OPEN);
  if (failed(fault)) return fault;
  int error = open_memory_file_number(fd);
  if (error != 0) {
    fd = -1;
    return {Operation::OPEN, error};
  }
  return {};
}

}  // namespace marqueth
