// The Windows side of the files of a run: the source, "indent.xxx", the
// lock, the sync and the replace. File names arrive as UTF-8 and go to the
// wide API; error numbers are Win32 error codes.
// clang-format off
// windows.h first: the other system headers build on it.
#include <windows.h>
// clang-format on

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/directory_lock.h"
#include "platform/durable_sync.h"
#include "platform/interrupt.h"
#include "platform/lock_wait.h"
#include "platform/platform.h"
#include "platform/read_ahead.h"
#include "platform/replace.h"
#include "platform/replacement_policy.h"
#include "platform/source_file.h"
#include "platform/temp_alias.h"
#include "platform/temp_file.h"
#include "platform/write_behind.h"
#include "windows_names.h"

namespace marqueth {

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const wchar_t* const WIDE_TEMP_NAME = L"indent.xxx";
const wchar_t* const WIDE_LOCK_NAME = L"indent.lck";

int last_error() { return static_cast<int>(GetLastError()); }

int status_of_handle(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return last_error();
  status.st_dev = info.dwVolumeSerialNumber;
  status.st_ino = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  status.st_size =
      static_cast<int64_t>(static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
  status.write_time =
      static_cast<int64_t>(static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32 |
                           info.ftLastWriteTime.dwLowDateTime);
  status.attributes = info.dwFileAttributes;
  status.st_nlink = info.nNumberOfLinks;
  return 0;
}

// The status of what `name` names, opened for its attributes only and
// shared every way, so that no other program is hindered by the look. A
// link is looked at itself where `of_link`, as lstat does.
int status_of_name(const wchar_t* name, FileStatus& status, bool of_link) {
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (of_link ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE handle =
      CreateFileW(name, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return last_error();
  int error = status_of_handle(handle, status);
  CloseHandle(handle);
  return error;
}

bool is_missing(int error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Removes `name`; a read-only file is made writable first, as POSIX
// removes a name whatever the file's own access.
bool remove_name(const wchar_t* name) {
  if (DeleteFileW(name)) return true;
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  DWORD attributes = GetFileAttributesW(name);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  SetFileAttributesW(name, attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  return DeleteFileW(name) != 0;
}

}  // namespace

// ---- The source ----

namespace {

int open_source_number(const char* source_name, SourceFile& source) {
  // A symbolic link is not followed to its target's name here: MoveFileExW
  // over a link replaces the link, which the tools of Windows do as well.
  source.target_name = source_name;
  // Shared for deletion: the run's own replace puts "indent.xxx" in this
  // file's place while it is still open here.
  HANDLE handle = CreateFileW(wide_name(source_name).c_str(), GENERIC_READ, SHARE_ALL, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return last_error();
  // A device or a pipe would never end, or be replaced by a plain file.
  int error = GetFileType(handle) == FILE_TYPE_DISK ? 0 : ERROR_INVALID_PARAMETER;
  if (error == 0) error = status_of_handle(handle, source.status);
  if (error != 0) {
    CloseHandle(handle);
    return error;
  }
  return descriptor_for(handle, _O_RDONLY, source.fd);
}

}  // namespace

SystemError open_source(const char* source_name, SourceFile& source) {
  SystemError fault = injected_fault(Operation::OPEN);
  if (failed(fault)) return fault;
  int error = open_source_number(source_name, source);
  if (error != 0) return {Operation::OPEN, error};
  return {};
}

SourceCheck check_source_unchanged(const char* target_name, const FileStatus& opened) {
  SystemError fault = injected_fault(Operation::STATUS);
  if (failed(fault)) return {SourceState::UNKNOWN, fault};
  FileStatus now;
  int error = status_of_name(wide_name(target_name).c_str(), now, false);
  if (is_missing(error)) return {SourceState::CHANGED, {}};
  if (error != 0) return {SourceState::UNKNOWN, {Operation::STATUS, error}};
  bool same = now.st_dev == opened.st_dev && now.st_ino == opened.st_ino &&
              now.st_size == opened.st_size && now.write_time == opened.write_time;
  return {same ? SourceState::UNCHANGED : SourceState::CHANGED, {}};
}

timespec modification_time(const FileStatus& status) {
  return filetime_to_timespec(status.write_time);
}

void release_source_for_replace(SourceFile& source) { close_source(source); }

void close_source(SourceFile& source) {
  if (source.fd >= 0) _close(source.fd);
  source.fd = -1;
}

// ---- "indent.xxx" ----

namespace {

int create_temp_file_number(TempFile& temp) {
  if (!remove_name(WIDE_TEMP_NAME) && !is_missing(last_error())) return last_error();
  // Shared for deletion, so that the clean-up of Ctrl-C can remove it while
  // the run still writes it; made new, so never written through.
  HANDLE handle =
      CreateFileW(WIDE_TEMP_NAME, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return last_error();
  temp.present = true;
  FileStatus status;
  int error = status_of_handle(handle, status);
  if (error != 0) {
    CloseHandle(handle);
    return error;
  }
  temp.device = status.st_dev;
  temp.inode = status.st_ino;
  return descriptor_for(handle, 0, temp.fd);
}

}  // namespace

SystemError create_temp_file(TempFile& temp) {
  temp = TempFile{};
  SystemError fault = injected_fault(Operation::OPEN);
  if (failed(fault)) return fault;
  int error = create_temp_file_number(temp);
  if (error != 0) return {Operation::OPEN, error};
  return {};
}

// The name is looked at first, as create_temp_file removes what bears it.
SystemError create_fresh_temp_file(TempFile& temp, bool& name_taken) {
  temp = TempFile{};
  name_taken = true;
  return {};
}

void remove_temp_file(TempFile& temp) {
  if (temp.fd >= 0) _close(temp.fd);  // the text is being thrown away
  temp.fd = -1;
  if (temp.present) DeleteFileW(WIDE_TEMP_NAME);
  temp.present = false;
}

void keep_temp_file(TempFile& temp) {
  if (temp.fd >= 0) _close(temp.fd);
  temp.fd = -1;
  temp.present = false;
}

SystemError set_aside_temp_file(char (&kept_name)[KEPT_NAME_SIZE]) {
  SystemError fault = injected_fault(Operation::RENAME);
  if (failed(fault)) return fault;
  // MoveFileW never replaces an existing file: the first free number wins.
  for (unsigned number = 1; number < 100000; ++number) {
    std::snprintf(kept_name, KEPT_NAME_SIZE, "indent-%u.xxx", number);
    std::wstring wide = wide_name(kept_name);
    if (MoveFileW(WIDE_TEMP_NAME, wide.c_str())) return {};
    int error = last_error();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      return {Operation::RENAME, error};
    }
  }
  return {Operation::RENAME, ERROR_ALREADY_EXISTS};
}

bool same_file(const FileStatus& one, const FileStatus& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool is_temp_file(const char* source_name) {
  FileStatus temp_status;
  FileStatus source_status;
  return status_of_name(WIDE_TEMP_NAME, temp_status, true) == 0 &&
         status_of_name(wide_name(source_name).c_str(), source_status, false) == 0 &&
         same_file(temp_status, source_status);
}

bool is_file_open_on(const char* source_name, int fd) {
  FileStatus open_status;
  FileStatus source_status;
  return fd >= 0 && status_of_handle(handle_of(fd), open_status) == 0 &&
         status_of_name(wide_name(source_name).c_str(), source_status, false) == 0 &&
         same_file(open_status, source_status);
}

// ---- The lock ----

// Windows locks no directory: the lock is the file "indent.lck", opened
// with no sharing at all, so that a second run's open fails with a sharing
// violation for as long as the first holds it open. It is removed by name
// once closed; a run killed outright leaves it, empty, and the next run
// takes it and removes it.
SystemError take_directory_lock(DirectoryLock& lock, WaitNotice say_waiting) {
  constexpr DWORD RETRY_MS = 10;
  lock = DirectoryLock{};
  SystemError fault = injected_fault(Operation::LOCK);
  if (failed(fault)) return fault;
  ULONGLONG give_word_at = GetTickCount64() + LONG_LOCK_WAIT_MS;
  bool said = false;
  for (;;) {
    HANDLE handle = CreateFileW(WIDE_LOCK_NAME, GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      FileStatus held;
      int error = status_of_handle(handle, held);
      // A file with text in it is no lock of ours: never used, nor removed.
      if (error == 0 && held.st_size != 0) error = ERROR_FILE_EXISTS;
      if (error != 0) {
        CloseHandle(handle);
        lock.unlocked_error = {Operation::LOCK, error};
        return {};
      }
      error = descriptor_for(handle, _O_RDONLY, lock.fd);
      if (error != 0) {
        lock.unlocked_error = {Operation::LOCK, error};
        return {};
      }
      lock.on_lock_file = true;
      set_interrupt_lock_handle(handle);
      set_interrupt_lock_file(LOCK_FILE_NAME);
      return {};
    }
    int error = last_error();
    if (error != ERROR_SHARING_VIOLATION) {
      lock.unlocked_error = {Operation::LOCK, error};
      return {};
    }
    if (!said && GetTickCount64() >= give_word_at) {
      say_waiting.say(say_waiting.context);
      said = true;
    }
    Sleep(RETRY_MS);
  }
}

void release_directory_lock(DirectoryLock& lock) {
  if (lock.on_lock_file) {
    SignalMask saved;
    block_interrupt_signals(saved);
    _close(lock.fd);
    lock.fd = -1;
    set_interrupt_lock_handle(nullptr);
    // A run that opened it meanwhile holds it now, unshared: then the name
    // cannot be removed and stays for that run.
    DeleteFileW(WIDE_LOCK_NAME);
    set_interrupt_lock_file(nullptr);
    restore_signals(saved);
  }
  if (lock.fd >= 0) _close(lock.fd);
  lock = DirectoryLock{};
}

// ---- Sync ----

// ---- Writing ----

// The line loop's thread reads and writes the text itself.
ReadAhead* open_reader_thread() { return nullptr; }
void close_reader_thread(ReadAhead*) {}
WriteBehind* open_writer_thread() { return nullptr; }
void close_writer_thread(WriteBehind*) {}

// Windows is given no hint: its final flush writes the whole file.
void start_writeback(int, uint64_t, uint64_t) {}

SystemError sync_and_close(int& fd) {
  SystemError error = injected_fault(Operation::SYNC);
  if (!failed(error) && !FlushFileBuffers(handle_of(fd))) error = {Operation::SYNC, last_error()};
  if (_close(fd) != 0 && !failed(error)) error = {Operation::SYNC, ERROR_INVALID_HANDLE};
  fd = -1;
  return error;
}

// Windows has no sync of a directory: MoveFileExW with
// MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk.
SystemError sync_directory_of(const char*, int) { return injected_fault(Operation::SYNC); }

SystemError sync_directory_fd(int) { return injected_fault(Operation::SYNC); }

SystemError sync_directory_of_and_current(const char*, int, int) {
  return injected_fault(Operation::SYNC);
}

bool in_current_directory(const char* file_name) {
  return std::strpbrk(file_name, "/\\:") == nullptr;
}

// ---- Owner and access ----

// The new file takes the access that its folder gives new files, as every
// file made there does: Windows files have no owner, group and permission
// bits to copy, and the read-only attribute of a source stops the replace.
// What it keeps are the source's hidden and system attributes, so that the
// file does not come into view after a run. A file system that cannot hold
// them (Wine on one without extended attributes) costs only that.
SystemError give_source_access(int fd, const FileStatus& source) {
  SystemError fault = injected_fault(Operation::ACCESS);
  if (failed(fault)) return fault;
  constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  DWORD attributes = source.attributes & KEPT_ATTRIBUTES;
  if (attributes == 0) return {};
  FILE_BASIC_INFO info = {};  // times of 0 are left as they are
  info.FileAttributes = attributes | FILE_ATTRIBUTE_ARCHIVE;
  SetFileInformationByHandle(handle_of(fd), FileBasicInfo, &info, sizeof info);
  return {};
}

bool caller_may_write(const char*, const FileStatus& source) {
  return (source.attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

// ---- The replace ----

namespace {

constexpr DWORD REPLACE_FLAGS = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// Under the directory lock "indent.xxx" is this run's file; a run that
// could not take the lock must still never rename another run's file.
SystemError check_temp_is_ours(const TempFile& temp) {
  FileStatus status;
  int error = status_of_name(WIDE_TEMP_NAME, status, true);
  if (error != 0) return {Operation::STATUS, error};
  if (status.st_dev != temp.device || status.st_ino != temp.inode) {
    return {Operation::STATUS, ERROR_FILE_INVALID};
  }
  return {};
}

// The folder part of `target`, "." for a bare name.
std::wstring folder_of(const std::wstring& target) {
  size_t separator = target.find_last_of(L"\\/:");
  if (separator == std::wstring::npos) return L".";
  return target.substr(0, separator + (target[separator] == L':' ? 1 : 0));
}

SystemError flush_named(const wchar_t* name) {
  SystemError fault = injected_fault(Operation::SYNC);
  if (failed(fault)) return fault;
  HANDLE handle =
      CreateFileW(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {Operation::OPEN, last_error()};
  SystemError error =
      FlushFileBuffers(handle) ? SystemError{} : SystemError{Operation::SYNC, last_error()};
  if (!CloseHandle(handle) && !failed(error)) error = {Operation::SYNC, last_error()};
  return error;
}

// The one step that puts `from` in the place of `to`, unless the seam
// fails it.
SystemError move_over(const wchar_t* from, const wchar_t* to) {
  SystemError fault = injected_fault(Operation::RENAME);
  if (failed(fault)) return fault;
  if (!MoveFileExW(from, to, REPLACE_FLAGS)) return {Operation::RENAME, last_error()};
  return {};
}

// The source looked at just before its replace.
ReplaceOutcome source_check(const char* target_name, const FileStatus& source) {
  SourceCheck check = check_source_unchanged(target_name, source);
  if (check.state == SourceState::CHANGED) return {ReplaceResult::SOURCE_CHANGED, {}};
  if (check.state == SourceState::UNKNOWN) return {ReplaceResult::FAILED, check.error};
  return {ReplaceResult::REPLACED, {}};
}

ReplaceOutcome failure(const SystemError& error) { return {ReplaceResult::FAILED, error}; }

// Across volumes a rename cannot be: the text is copied into a new file
// beside the source, flushed, and that file is put in the source's place.
// "indent.xxx" is still there afterwards, for the caller's clean-up.
ReplaceOutcome copy_into_place(const char* target_name, const FileStatus& source) {
  static wchar_t neighbour[MAX_PATH + 1];
  static std::string neighbour_name;
  std::wstring target = wide_name(target_name);
  // No console event may come between the copy's making and its naming
  // for clean-up.
  SignalMask saved;
  block_interrupt_signals(saved);
  SystemError error = {};
  if (GetTempFileNameW(folder_of(target).c_str(), L"ind", 0, neighbour) == 0) {
    error = {Operation::OPEN, last_error()};
  } else {
    neighbour_name = utf8_name(neighbour);
    set_interrupt_extra(neighbour_name.c_str());
  }
  restore_signals(saved);
  if (failed(error)) return failure(error);
  if (!CopyFileW(WIDE_TEMP_NAME, neighbour, FALSE)) error = {Operation::WRITE, last_error()};
  if (!failed(error)) error = flush_named(neighbour);
  // The copy took time: the source is looked at again just before its
  // replace.
  ReplaceOutcome outcome = failed(error) ? failure(error) : source_check(target_name, source);
  if (outcome.result == ReplaceResult::REPLACED) {
    error = move_over(neighbour, target.c_str());
    if (failed(error)) outcome = failure(error);
  }
  if (outcome.result != ReplaceResult::REPLACED) DeleteFileW(neighbour);
  set_interrupt_extra(nullptr);
  return outcome;
}

}  // namespace

ReplaceOutcome replace_source(TempFile& temp, const char* target_name, const FileStatus& source) {
  SystemError error = check_temp_is_ours(temp);
  if (failed(error)) return failure(error);
  ReplaceOutcome checked = source_check(target_name, source);
  if (checked.result != ReplaceResult::REPLACED) return checked;
  // One step: the name holds the old file until the new one takes it.
  error = move_over(WIDE_TEMP_NAME, wide_name(target_name).c_str());
  if (!failed(error)) {
    temp.present = false;
    return {ReplaceResult::REPLACED, {}};
  }
  if (error.code != CROSS_DEVICE_ERROR) return failure(error);
  return copy_into_place(target_name, source);
}

}  // namespace marqueth
