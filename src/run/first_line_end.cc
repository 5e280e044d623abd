/*
 * Reads the text from its start in chunks of up to 4096 bytes and stops at the first line feed,
 * Ctrl-Z or empty read.
 */
#include "run/first_line_end.h"

#include <cstring>

#include "platform/platform.h"

namespace marqueth {

namespace {

constexpr char CTRL_Z = 26;  // marks the end of DOS text
constexpr size_t CHUNK_SIZE = 4096;

}  // namespace

LineEnd first_line_end(int fd) {
  char chunk[CHUNK_SIZE];
  char before = 0;  // the byte before the chunk
  for (int64_t offset = 0;;) {
    Transfer got = read_at(fd, chunk, sizeof chunk, offset);
    if (got.bytes == 0) return LINE_END_CRLF;
    size_t length = got.bytes;
    for (size_t index = 0; index < length; ++index) {
      if (chunk[index] == CTRL_Z) return LINE_END_CRLF;
      if (chunk[index] == '\n') {
        char previous = index > 0 ? chunk[index - 1] : before;
        return previous == '\r' ? LINE_END_CRLF : LINE_END_LF;
      }
    }
    // A line feed at index 0 of the next chunk is judged by this byte; length is above zero here,
    // since an empty read has returned.
    before = chunk[length - 1];
    offset += static_cast<int64_t>(got.bytes);
  }
}

}  // namespace marqueth
