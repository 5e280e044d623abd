// Test support, not part of the library: MemoryFile is an anonymous file in
// memory (memfd) that a test fills with bytes, hands to a LineReader or a
// TextWriter as a real descriptor, and reads back whole. It starts with the
// file offset at 0 and closes its descriptor when it goes.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace marqueth {

class MemoryFile {
 public:
  explicit MemoryFile(const std::string& content = std::string()) {
    fd_ = memfd_create("marqueth-test", MFD_CLOEXEC);
    if (fd_ < 0) {
      ADD_FAILURE() << "memfd_create failed: " << std::strerror(errno);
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
    char chunk[4096];
    for (;;) {
      ssize_t got = pread(fd_, chunk, sizeof chunk, static_cast<off_t>(all.size()));
      if (got <= 0) break;
      all.append(chunk, static_cast<size_t>(got));
    }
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
