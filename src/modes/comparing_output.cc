/*
 * Stands in for the file behind a writer: each buffer handed over is compared with the source file
 * at the same offset. The first difference or failed read is kept in ComparingOutput and ends
 * further reading, and compared_same turns that state into the verdict.
 */
#include "modes/comparing_output.h"

#include <cstring>

#include "platform/platform.h"

namespace marqueth {

namespace {

void compare_part(ComparingOutput& output, const char* data, size_t length, uint64_t offset) {
  while (length > 0 && !output.differs && !failed(output.error)) {
    size_t wanted = length < COMPARE_CHUNK ? length : COMPARE_CHUNK;
    Transfer got = read_at(output.source_fd, output.chunk, wanted, static_cast<int64_t>(offset));
    if (failed(got.error)) {
      output.error = got.error;
      return;
    }
    // Zero bytes mean the file ended before the formatted text did. A short read compares only
    // what arrived, and the loop goes on behind it.
    if (got.bytes == 0 || std::memcmp(output.chunk, data, got.bytes) != 0) {
      output.differs = true;
      return;
    }
    data += got.bytes;
    length -= got.bytes;
    offset += got.bytes;
  }
}

char* hand_over(WriteBehind& self, int, char* data, size_t length, uint64_t offset, bool,
                SystemError& error) {
  ComparingOutput& output = reinterpret_cast<ComparingOutput&>(self);
  compare_part(output, data, length, offset);
  // A failed read stays in output.error for compared_same to return, so the writer does not see it
  // as a failed write.
  error = {};
  return data;
}

SystemError finish(WriteBehind&) { return {}; }

void start_again(WriteBehind& self) {
  ComparingOutput& output = reinterpret_cast<ComparingOutput&>(self);
  // Without this, a difference found in the first pass would decide the second.
  output.differs = false;
  output.error = {};
}

}  // namespace

void open_comparing_output(ComparingOutput& output, int source_fd) {
  output.behind.hand_over = hand_over;
  output.behind.finish = finish;
  output.behind.start_again = start_again;
  output.source_fd = source_fd;
  output.differs = false;
  output.error = {};
}

SystemError compared_same(ComparingOutput& output, uint64_t written, bool& same) {
  same = false;
  if (failed(output.error)) return output.error;
  if (output.differs) return {};
  // Nothing may follow in the file.
  Transfer got = read_at(output.source_fd, output.chunk, 1, static_cast<int64_t>(written));
  if (failed(got.error)) return got.error;
  // Ten bytes written against a file of twelve all match, yet a byte read at offset 10 shows the
  // texts differ.
  same = got.bytes == 0;
  return {};
}

}  // namespace marqueth
