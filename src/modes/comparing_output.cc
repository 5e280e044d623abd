#include "modes/comparing_output.h"

#include <cstring>

#include "platform/platform.h"

namespace marqueth {

namespace {

void compare_part(ComparingOutput& output, const char* data, size_t length, uint64_t offset) {
  while (length > 0 && !output.differs && output.error == 0) {
    size_t wanted = length < COMPARE_CHUNK ? length : COMPARE_CHUNK;
    int64_t got = read_at(output.source_fd, output.chunk, wanted, static_cast<int64_t>(offset));
    if (got < 0) {
      output.error = static_cast<int>(-got);
      return;
    }
    if (got == 0 || std::memcmp(output.chunk, data, static_cast<size_t>(got)) != 0) {
      output.differs = true;
      return;
    }
    data += got;
    length -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
}

char* hand_over(WriteBehind& self, int, char* data, size_t length, uint64_t offset, bool,
                int& error) {
  ComparingOutput& output = reinterpret_cast<ComparingOutput&>(self);
  compare_part(output, data, length, offset);
  error = 0;
  return data;
}

int finish(WriteBehind&) { return 0; }

void start_again(WriteBehind& self) {
  ComparingOutput& output = reinterpret_cast<ComparingOutput&>(self);
  output.differs = false;
  output.error = 0;
}

}  // namespace

void open_comparing_output(ComparingOutput& output, int source_fd) {
  output.behind.hand_over = hand_over;
  output.behind.finish = finish;
  output.behind.start_again = start_again;
  output.source_fd = source_fd;
  output.differs = false;
  output.error = 0;
}

int compared_same(ComparingOutput& output, uint64_t written, bool& same) {
  same = false;
  if (output.error != 0) return output.error;
  if (output.differs) return 0;
  // Nothing may follow in the file.
  int64_t got = read_at(output.source_fd, output.chunk, 1, static_cast<int64_t>(written));
  if (got < 0) return static_cast<int>(-got);
  same = got == 0;
  return 0;
}

}  // namespace marqueth
