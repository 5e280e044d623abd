/*
 * Moves and compares bytes between descriptors, returning error numbers rather than leaving them
 * in errno. copy_all passes each chunk it reads to write_all and advances both descriptors'
 * offsets, while compare_contents reads by explicit offset through read_at.
 */
#include "app/memory_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/platform.h"

namespace marqueth {

namespace {

constexpr size_t COPY_CHUNK = 64 * 1024;

}  // namespace

int write_all(int fd, const char* data, size_t length) {
  // A write may take fewer bytes than asked, so the rest is offered again.
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return io_error_number(errno);
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
  return 0;
}

int empty_memory_file(int fd) {
  // Truncating leaves the offset where it was; without the rewind, the next write would leave a
  // gap of zero bytes.
  if (ftruncate(fd, 0) != 0) return io_error_number(errno);
  return rewind_file(fd);
}

CopyOutcome copy_all(int from_fd, int to_fd) {
  char chunk[COPY_CHUNK];
  for (;;) {
    ssize_t got = read(from_fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {io_error_number(errno), 0};
    if (got == 0) return {0, 0};
    int error = write_all(to_fd, chunk, static_cast<size_t>(got));
    if (error != 0) return {0, error};
  }
}

int compare_contents(int first_fd, int second_fd, bool& same) {
  static char first[COPY_CHUNK];
  static char second[COPY_CHUNK];
  same = false;
  for (int64_t offset = 0;;) {
    int64_t first_got = read_at(first_fd, first, sizeof first, offset);
    if (first_got < 0) return static_cast<int>(-first_got);
    // The second as far as the first went, and one byte more at its end.
    size_t wanted = static_cast<size_t>(first_got) + (first_got == 0 ? 1 : 0);
    size_t got = 0;
    // A short read is not yet the end: if the first gave 100 bytes and the second 60, the next
    // pass asks for 40 at offset + 60.
    while (got < wanted) {
      int64_t more =
          read_at(second_fd, second + got, wanted - got, offset + static_cast<int64_t>(got));
      if (more < 0) return static_cast<int>(-more);
      if (more == 0) break;
      got += static_cast<size_t>(more);
    }
    if (first_got == 0) {
      // No byte here either means both texts end at the same offset.
      same = got == 0;
      return 0;
    }
    if (got != static_cast<size_t>(first_got) || std::memcmp(first, second, got) != 0) return 0;
    offset += first_got;
  }
}

}  // namespace marqueth
