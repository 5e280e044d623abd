#include "run/derived_line_end.h"

#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

constexpr char CTRL_Z = 26;  // marks the end of DOS text
// On the stack: runs on several threads may derive at once.
constexpr size_t CHUNK_SIZE = 16 * 1024;

struct LineEndCount {
  uint64_t crlf = 0;
  uint64_t lf = 0;
  LineEnd first = LINE_END_LF;
};

// Counts the line ends of `chunk`; false once its Ctrl-Z ends the text.
// The first line end is found with memchr, the rest counted in blocks.
bool count_chunk(const char* chunk, size_t length, char& before, LineEndCount& count) {
  const char* ctrl_z = static_cast<const char*>(std::memchr(chunk, CTRL_Z, length));
  const char* end = ctrl_z != nullptr ? ctrl_z : chunk + length;
  size_t counted = static_cast<size_t>(end - chunk);
  if (count.crlf + count.lf == 0) {
    const char* at = static_cast<const char*>(std::memchr(chunk, '\n', counted));
    if (at != nullptr)
      count.first = (at > chunk ? at[-1] : before) == '\r' ? LINE_END_CRLF : LINE_END_LF;
  }
  LineFeedCount feeds = count_line_feeds(chunk, counted, before);
  count.crlf += feeds.after_returns;
  count.lf += feeds.line_feeds - feeds.after_returns;
  if (end > chunk) before = end[-1];
  return ctrl_z == nullptr;
}

}  // namespace

LineEnd derived_line_end(int fd) {
  char chunk[CHUNK_SIZE];
  LineEndCount count;
  char before = 0;
  for (int64_t offset = 0;;) {
    Transfer got = read_at(fd, chunk, sizeof chunk, offset);
    if (got.bytes == 0 || !count_chunk(chunk, got.bytes, before, count)) break;
    offset += static_cast<int64_t>(got.bytes);
  }
  return line_end_of_most(count.crlf + count.lf, count.crlf, count.first);
}

LineEnd line_end_of_most(uint64_t line_feeds, uint64_t after_returns, LineEnd first) {
  uint64_t alone = line_feeds - after_returns;
  if (after_returns == alone) return line_feeds == 0 ? LINE_END_LF : first;
  return after_returns > alone ? LINE_END_CRLF : LINE_END_LF;
}

}  // namespace marqueth
