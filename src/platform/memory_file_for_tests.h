// Test support, not part of the library: MemoryFile is an anonymous file in
// memory (memfd) that a test fills with bytes, hands to a LineReader or a
// TextWriter as a real descriptor, and reads back whole. It starts with the
// file offset at 0 and closes its descriptor when it goes. Windows has no
// memfd: there it is a binary-mode temporary file that is deleted on close.
// make_pipe opens a pipe that passes bytes unchanged on both systems.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>

#include <cstdlib>
#else
#include <sys/mman.h>
#endif

#include <cerrno>
#include <cstring>
#include <string>

namespace marqueth {

// An unnamed file of the test's own, open for reading and writing, or -1.
inline int open_scratch_file() {
#ifdef _WIN32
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
#else
  return memfd_create("marqueth-test", MFD_CLOEXEC);
#endif
}

inline int make_pipe(int fds[2]) {
#ifdef _WIN32
  return _pipe(fds, 65536, _O_BINARY);
#else
  return pipe(fds);
#endif
}

class MemoryFile {
 public:
  explicit MemoryFile(const std::string& content = std::string()) {
    fd_ = open_scratch_file();
    if (fd_ < 0) {
      ADD_FAILURE() << "cannot make the memory file: " << std::strerror(errno);
      return;
    }
    size_t done = 0;
    while (done < content.size()) {
      ssize_t written = write(fd_, content.data() + done, content.size() - done);
      if (written <= 0) {
        ADD_FAILURE() << "cannot fill the memory file: " << std::strerror(errno);
        return;
      }
      done += static_cast<size_t>(written);
    }
    lseek(fd_, 0, SEEK_SET);
  }
  ~MemoryFile() {
    if (fd_ >= 0) close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int fd() const { return fd_; }

  // Everything in the file, wherever its offset stands.
  std::string contents() const {
    std::string all;
    const off_t offset = lseek(fd_, 0, SEEK_CUR);
    lseek(fd_, 0, SEEK_SET);
    char chunk[4096];
    for (;;) {
      ssize_t got = read(fd_, chunk, sizeof chunk);
      if (got <= 0) break;
      all.append(chunk, static_cast<size_t>(got));
    }
    lseek(fd_, offset, SEEK_SET);
    return all;
  }

 private:
  int fd_;
};

// The text with each line feed written as carriage return plus line feed,
// as every TextWriter puts it out.
inline std::string dos_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace marqueth
