// The Windows side of the test support in memory_file_for_tests.h and
// scratch_directory_for_tests.h, on the C runtime's descriptors.
// clang-format off
// windows.h first: the other system headers build on it.
#include <windows.h>
// clang-format on

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/memory_file_for_tests.h"
#include "platform/scratch_directory_for_tests.h"

namespace marqueth {

int open_scratch_file() {
  // A name free when it is chosen can be taken by a test running beside
  // this one before it is created: then the next free name is tried.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char* name = _tempnam(nullptr, "marqueth-test");
    if (name == nullptr) return -1;
    int fd = _open(name, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
    std::free(name);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool fill_scratch_file(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    int written = _write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

void seek_scratch_file(int fd, int64_t offset) { _lseeki64(fd, offset, SEEK_SET); }

std::string scratch_file_contents(int fd) {
  std::string all;
  const int64_t offset = _lseeki64(fd, 0, SEEK_CUR);
  _lseeki64(fd, 0, SEEK_SET);
  char chunk[4096];
  for (;;) {
    int got = _read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    all.append(chunk, static_cast<size_t>(got));
  }
  _lseeki64(fd, offset, SEEK_SET);
  return all;
}

void close_scratch_file(int fd) { _close(fd); }

int make_pipe(int fds[2]) { return _pipe(fds, 65536, _O_BINARY); }

bool enter_new_scratch_directory(std::string& previous, std::string& made) {
  char here[MAX_PATH + 1];
  if (_getcwd(here, sizeof here) == nullptr) return false;
  previous = here;
  char temp[MAX_PATH + 1];
  if (GetTempPathA(sizeof temp, temp) == 0) return false;
  for (unsigned number = GetCurrentProcessId(); number != 0; number += 7919) {
    made = std::string(temp) + "marqueth-unit-" + std::to_string(number);
    if (_mkdir(made.c_str()) == 0) return _chdir(made.c_str()) == 0;
    if (errno != EEXIST) return false;
  }
  return false;
}

void leave_scratch_directory(const std::string& previous, const std::string& made) {
  if (_chdir(previous.c_str()) != 0) return;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((made + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = made + "\\" + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  _rmdir(made.c_str());
}

int duplicate_descriptor(int fd) { return _dup(fd); }

bool put_descriptor_onto(int from, int onto) { return _dup2(from, onto) == 0; }

}  // namespace marqueth
