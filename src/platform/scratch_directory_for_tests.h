// Test support, not part of the library: ScratchDirectory makes a fresh
// directory of the test's own under the system's temporary directory and
// makes it the current one for as long as it lives, so that an in-process
// run (which makes "indent.xxx" in the current directory) cannot meet a
// test running beside it; it goes back and removes the directory and its
// files when it goes. Redirected puts a descriptor in the place of a
// standard one (standard input, output) while it lives. Files are written and read by name with
// the C library. Each system's calls are in its files_for_tests.cc.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/memory_file_for_tests.h"

namespace marqueth {

bool enter_new_scratch_directory(std::string& previous, std::string& made);
void leave_scratch_directory(const std::string& previous, const std::string& made);
int duplicate_descriptor(int fd);
bool put_descriptor_onto(int from, int onto);

class ScratchDirectory {
 public:
  ScratchDirectory() {
    entered_ = enter_new_scratch_directory(previous_, made_);
    if (!entered_) ADD_FAILURE() << "cannot make and enter a scratch directory";
  }
  ~ScratchDirectory() {
    if (!made_.empty()) leave_scratch_directory(previous_, made_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  bool entered() const { return entered_; }

 private:
  std::string previous_;
  std::string made_;
  bool entered_ = false;
};

// The bytes of the file `name` in the current directory, written whole.
inline void write_named_file(const char* name, const std::string& bytes) {
  std::FILE* file = std::fopen(name, "wb");
  ASSERT_NE(file, nullptr) << name;
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  EXPECT_EQ(std::fclose(file), 0);
}

inline bool named_file_exists(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

inline std::string read_named_file(const char* name) {
  std::string all;
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return all;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) all.append(chunk, got);
  std::fclose(file);
  return all;
}

class Redirected {
 public:
  Redirected(int standard_fd, int fd)
      : standard_fd_(standard_fd), saved_(duplicate_descriptor(standard_fd)) {
    if (saved_ < 0 || !put_descriptor_onto(fd, standard_fd)) {
      ADD_FAILURE() << "cannot redirect descriptor " << standard_fd;
    }
  }
  ~Redirected() {
    if (saved_ < 0) return;
    put_descriptor_onto(saved_, standard_fd_);
    close_scratch_file(saved_);
  }
  Redirected(const Redirected&) = delete;
  Redirected& operator=(const Redirected&) = delete;

 private:
  int standard_fd_;
  int saved_;
};

}  // namespace marqueth
