#include "run/range_merge.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace marqueth {

namespace {

constexpr char CTRL_Z = 26;  // ends DOS text
// On the stack: runs on several threads may merge at once.
constexpr size_t CHUNK_SIZE = 16 * 1024;

// One line's bytes, in a buffer that grows to the longest line met (with
// the C library's allocator: the program links no C++ runtime).
struct HeldLine {
  char* data = nullptr;
  size_t size = 0;
  size_t capacity = 0;
  bool out_of_memory = false;
  ~HeldLine() { std::free(data); }
};

void append(HeldLine& line, const char* bytes, size_t length) {
  if (line.size + length > line.capacity) {
    size_t capacity = line.capacity == 0 ? CHUNK_SIZE : line.capacity;
    while (capacity < line.size + length) capacity *= 2;
    char* grown = static_cast<char*>(std::realloc(line.data, capacity));
    if (grown == nullptr) {
      line.out_of_memory = true;
      return;
    }
    line.data = grown;
    line.capacity = capacity;
  }
  std::memcpy(line.data + line.size, bytes, length);
  line.size += length;
}

// A text read by lines with pread, each line with its line feed.
struct RawLines {
  RawLines(int text_fd, bool stops) : fd(text_fd), stops_at_ctrl_z(stops) {}
  int fd;
  bool stops_at_ctrl_z;  // the source: its text ends there
  int64_t offset = 0;    // of buffer[0]
  size_t position = 0;
  size_t filled = 0;
  SystemError error = {};
  bool ended = false;
  char buffer[CHUNK_SIZE];
};

// Refills the buffer; false at the end or on an error.
bool refill(RawLines& text) {
  text.offset += static_cast<int64_t>(text.filled);
  text.position = 0;
  text.filled = 0;
  Transfer got = read_at(text.fd, text.buffer, sizeof text.buffer, text.offset);
  text.error = got.error;
  if (got.bytes == 0) return false;
  text.filled = got.bytes;
  return true;
}

// The next line into `line`, its line feed included where it has one;
// false where no byte of a line is left.
bool next_line(RawLines& text, HeldLine& line) {
  line.size = 0;
  while (!text.ended) {
    if (text.position == text.filled && !refill(text)) {
      text.ended = true;
      break;
    }
    const char* start = text.buffer + text.position;
    size_t left = text.filled - text.position;
    const char* line_feed = static_cast<const char*>(std::memchr(start, '\n', left));
    size_t length = line_feed != nullptr ? static_cast<size_t>(line_feed - start) + 1 : left;
    const char* ctrl_z = text.stops_at_ctrl_z
                             ? static_cast<const char*>(std::memchr(start, CTRL_Z, length))
                             : nullptr;
    if (ctrl_z != nullptr) {
      append(line, start, static_cast<size_t>(ctrl_z - start));
      text.position += static_cast<size_t>(ctrl_z - start);
      text.ended = true;
      break;
    }
    append(line, start, length);
    text.position += length;
    if (line_feed != nullptr) return true;
  }
  return line.size > 0;
}

// Where the line end of `line` starts: its carriage returns before the
// line feed, and the line feed.
size_t line_end_start(const HeldLine& line) {
  size_t end = line.size;
  if (end > 0 && line.data[end - 1] == '\n') --end;
  while (end > 0 && line.data[end - 1] == '\r') --end;
  return end;
}

// The rest of the source, from where its lines stopped.
void copy_rest(RawLines& source, TextWriter& output) {
  for (;;) {
    if (source.position < source.filled) {
      put_text(output, source.buffer + source.position, source.filled - source.position);
    }
    source.position = source.filled;
    if (!refill(source)) return;
  }
}

}  // namespace

RangeMergeOutcome merge_line_ranges(int source_fd, int formatted_fd, const LineRanges& lines,
                                    TextWriter& output) {
  RawLines source(source_fd, true);
  RawLines formatted(formatted_fd, false);
  HeldLine source_line;
  HeldLine formatted_line;
  LineRangeWalk walk{&lines, 0};
  for (uint64_t number = 1; next_line(source, source_line); ++number) {
    bool has_formatted = next_line(formatted, formatted_line);
    // A line too long to hold: the merged text would not be whole.
    if (source_line.out_of_memory || formatted_line.out_of_memory) {
      return {{Operation::READ, ENOMEM}};
    }
    if (has_formatted && in_line_ranges(walk, number)) {
      put_text(output, formatted_line.data, line_end_start(formatted_line));
      size_t end = line_end_start(source_line);
      put_text(output, source_line.data + end, source_line.size - end);
    } else {
      put_text(output, source_line.data, source_line.size);
    }
  }
  if (!failed(source.error)) {
    source.ended = false;
    copy_rest(source, output);
  }
  return {failed(source.error) ? source.error : formatted.error};
}

}  // namespace marqueth
