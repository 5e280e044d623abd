#include "app/range_merge.h"

#include <cstring>
#include <string>

#include "app/platform.h"

namespace marqueth {

namespace {

constexpr char CTRL_Z = 26;  // ends DOS text
// On the stack: runs on several threads may merge at once.
constexpr size_t CHUNK_SIZE = 16 * 1024;

// A text read by lines with pread, each line with its line feed.
struct RawLines {
  RawLines(int text_fd, bool stops) : fd(text_fd), stops_at_ctrl_z(stops) {}
  int fd;
  bool stops_at_ctrl_z;  // the source: its text ends there
  int64_t offset = 0;    // of buffer[0]
  size_t position = 0;
  size_t filled = 0;
  int error = 0;
  bool ended = false;
  char buffer[CHUNK_SIZE];
};

// Refills the buffer; false at the end or on an error.
bool refill(RawLines& text) {
  text.offset += static_cast<int64_t>(text.filled);
  text.position = 0;
  text.filled = 0;
  int64_t got = read_at(text.fd, text.buffer, sizeof text.buffer, text.offset);
  if (got < 0) text.error = static_cast<int>(-got);
  if (got <= 0) return false;
  text.filled = static_cast<size_t>(got);
  return true;
}

// The next line into `line`, its line feed included where it has one;
// false where no byte of a line is left.
bool next_line(RawLines& text, std::string& line) {
  line.clear();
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
      line.append(start, static_cast<size_t>(ctrl_z - start));
      text.position += static_cast<size_t>(ctrl_z - start);
      text.ended = true;
      break;
    }
    line.append(start, length);
    text.position += length;
    if (line_feed != nullptr) return true;
  }
  return !line.empty();
}

// Where the line end of `line` starts: its carriage returns before the
// line feed, and the line feed.
size_t line_end_start(const std::string& line) {
  size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') --end;
  while (end > 0 && line[end - 1] == '\r') --end;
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
  std::string source_line;
  std::string formatted_line;
  LineRangeWalk walk{&lines, 0};
  for (uint64_t number = 1; next_line(source, source_line); ++number) {
    bool has_formatted = next_line(formatted, formatted_line);
    if (has_formatted && in_line_ranges(walk, number)) {
      put_text(output, formatted_line.data(), line_end_start(formatted_line));
      size_t end = line_end_start(source_line);
      put_text(output, source_line.data() + end, source_line.size() - end);
    } else {
      put_text(output, source_line.data(), source_line.size());
    }
  }
  if (source.error == 0) {
    source.ended = false;
    copy_rest(source, output);
  }
  return {source.error != 0 ? source.error : formatted.error};
}

}  // namespace marqueth
