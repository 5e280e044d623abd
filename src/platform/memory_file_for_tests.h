// Test support, not part of the library: MemoryFile is an anonymous file in
// memory that a test fills with bytes, hands to a LineReader or a
// TextWriter as a real descriptor, and reads back whole. It starts with the
// file offset at 0 and closes its descriptor when it goes. make_pipe opens
// a pipe that passes bytes unchanged. The calls below are each system's own
// (posix/files_for_tests.cc: a memfd; windows/files_for_tests.cc: a
// binary-mode temporary file deleted on close), made directly and not
// through the fault seam, so that a test's planned fault never lands in
// its own fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace marqueth {

// An unnamed file of the test's own, open for reading and writing, or -1.
int open_scratch_file();

// `bytes` written whole at the file's offset; false where a write failed.
bool fill_scratch_file(int fd, const std::string& bytes);

// Puts the offset of `fd` at `offset` from the start.
void seek_scratch_file(int fd, int64_t offset);

// Everything in the file, wherever its offset stands (which stays).
std::string scratch_file_contents(int fd);

void close_scratch_file(int fd);

// A pipe, read end first; 0 or -1.
int make_pipe(int fds[2]);

class MemoryFile {
 public:
  explicit MemoryFile(const std::string& content = std::string()) {
    fd_ = open_scratch_file();
    if (fd_ < 0) {
      ADD_FAILURE() << "cannot make the memory file";
      return;
    }
    if (!fill_scratch_file(fd_, content)) ADD_FAILURE() << "cannot fill the memory file";
    seek_scratch_file(fd_, 0);
  }
  ~MemoryFile() {
    if (fd_ >= 0) close_scratch_file(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int fd() const { return fd_; }

  // Everything in the file, wherever its offset stands.
  std::string contents() const { return scratch_file_contents(fd_); }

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
