#include "platform/memory_text.h"

#include <cstring>

#include "platform/platform.h"

namespace marqueth {

namespace {

constexpr size_t COPY_CHUNK = 64 * 1024;

}  // namespace

SystemError empty_memory_file(int fd) { return empty_file(fd); }

SystemError copy_all(int from_fd, int to_fd) {
  char chunk[COPY_CHUNK];
  for (;;) {
    Transfer got = read_some(from_fd, chunk, sizeof chunk);
    if (failed(got.error)) return got.error;
    if (got.bytes == 0) return {};
    SystemError error = write_all(to_fd, chunk, got.bytes);
    if (failed(error)) return error;
  }
}

SystemError compare_contents(int first_fd, int second_fd, bool& same) {
  static char first[COPY_CHUNK];
  static char second[COPY_CHUNK];
  same = false;
  for (int64_t offset = 0;;) {
    Transfer first_got = read_at(first_fd, first, sizeof first, offset);
    if (failed(first_got.error)) return first_got.error;
    // The second as far as the first went, and one byte more at its end.
    size_t wanted = first_got.bytes + (first_got.bytes == 0 ? 1 : 0);
    size_t got = 0;
    while (got < wanted) {
      Transfer more =
          read_at(second_fd, second + got, wanted - got, offset + static_cast<int64_t>(got));
      if (failed(more.error)) return more.error;
      if (more.bytes == 0) break;
      got += more.bytes;
    }
    if (first_got.bytes == 0) {
      same = got == 0;
      return {};
    }
    if (got != first_got.bytes || std::memcmp(first, second, got) != 0) return {};
    offset += static_cast<int64_t>(first_got.bytes);
  }
}

}  // namespace marqueth
