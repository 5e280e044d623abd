#include "textio/line_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace marqueth {

namespace {

constexpr unsigned char CARRIAGE_RETURN = 13;
constexpr unsigned char CTRL_Z = 26;  // marks the end of DOS text

// The bytes that stop the copying of a run: the line end and the three
// bytes that are dropped or end the input.
struct StopBytes {
  bool stops[256];
  constexpr StopBytes() : stops() {
    stops['\n'] = true;
    stops[CARRIAGE_RETURN] = true;
    stops[0] = true;
    stops[CTRL_Z] = true;
  }
};
constexpr StopBytes STOP_BYTES;

// Makes at least one unread byte available; false at the end of the input.
bool refill(LineReader& reader) {
  if (reader.at_end) return false;
  for (;;) {
    ssize_t got = read(reader.fd, reader.buffer, LINE_READER_BUFFER_SIZE);
    if (got > 0) {
      reader.position = 0;
      reader.filled = static_cast<size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) reader.error = errno;
    reader.at_end = true;
    return false;
  }
}

// After a full piece: true when a further character of the same line
// follows. Dropped bytes before it are consumed; a Ctrl-Z ends the input.
bool more_follows(LineReader& reader) {
  for (;;) {
    if (reader.position == reader.filled && !refill(reader)) return false;
    unsigned char c = static_cast<unsigned char>(reader.buffer[reader.position]);
    if (c == CTRL_Z) {
      reader.at_end = true;
      return false;
    }
    if (c != CARRIAGE_RETURN && c != 0) return true;
    ++reader.position;
  }
}

}  // namespace

void open_reader(LineReader& reader, int fd) {
  reader.fd = fd;
  reader.error = 0;
  reader.at_end = false;
  reader.position = 0;
  reader.filled = 0;
}

bool read_line(LineReader& reader, SourceLine& line) {
  size_t stored = 0;
  bool ended_by_line_feed = false;
  while (stored < SOURCE_LINE_MAX && !ended_by_line_feed && !reader.at_end) {
    if (reader.position == reader.filled && !refill(reader)) break;
    const char* run = reader.buffer + reader.position;
    size_t available = reader.filled - reader.position;
    size_t room = SOURCE_LINE_MAX - stored;
    size_t limit = available < room ? available : room;
    size_t count = 0;
    while (count < limit && !STOP_BYTES.stops[static_cast<unsigned char>(run[count])]) {
      line.text[stored + count] = run[count];
      ++count;
    }
    stored += count;
    reader.position += count;
    if (count == limit) continue;
    unsigned char stop = static_cast<unsigned char>(run[count]);
    ++reader.position;
    if (stop == '\n') {
      line.text[stored++] = '\n';
      ended_by_line_feed = true;
    } else if (stop == CTRL_Z) {
      reader.at_end = true;
      break;
    }
  }
  line.text[stored] = 0;
  line.length = stored;
  line.continues = stored == SOURCE_LINE_MAX && !ended_by_line_feed && more_follows(reader);
  return stored > 0;
}

}  // namespace marqueth
