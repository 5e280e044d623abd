#include "textio/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "scan/byte_scan.h"

namespace marqueth {

namespace {

constexpr unsigned char CARRIAGE_RETURN = 13;
constexpr unsigned char CTRL_Z = 26;  // marks the end of DOS text

// The first byte of run[0, limit) that stops a run of characters: the
// line end, or a byte that is dropped or ends the input.
size_t find_stop(const char* run, size_t limit) {
  return find_any_of(run, limit, '\n', static_cast<char>(CARRIAGE_RETURN), 0,
                     static_cast<char>(CTRL_Z));
}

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

// The usual line: it lies whole in the buffer, ends in LF or CR LF and
// holds no other byte to drop, so it is used where it stands.
bool take_line_in_place(LineReader& reader, SourceLine& line) {
  char* run = reader.buffer + reader.position;
  size_t available = reader.filled - reader.position;
  size_t limit = available < SOURCE_LINE_MAX ? available : SOURCE_LINE_MAX;
  size_t end = find_stop(run, limit);
  if (end == limit) return false;
  if (run[end] == '\n') {
    reader.position += end + 1;
  } else if (run[end] == CARRIAGE_RETURN && end + 1 < available && run[end + 1] == '\n') {
    reader.position += end + 2;
  } else {
    return false;
  }
  line.text = run;
  line.length = end;
  line.has_line_feed = true;
  line.continues = false;
  return true;
}

// Any line: its characters are gathered into the line's storage, across
// buffer refills, dropping what must be dropped.
bool gather_line(LineReader& reader, SourceLine& line) {
  size_t stored = 0;
  bool ended_by_line_feed = false;
  // The line feed counts as one of the SOURCE_LINE_MAX characters.
  while (stored < SOURCE_LINE_MAX && !ended_by_line_feed && !reader.at_end) {
    if (reader.position == reader.filled && !refill(reader)) break;
    const char* run = reader.buffer + reader.position;
    size_t available = reader.filled - reader.position;
    size_t room = SOURCE_LINE_MAX - stored;
    size_t limit = available < room ? available : room;
    size_t count = find_stop(run, limit);
    std::memcpy(line.storage + stored, run, count);
    stored += count;
    reader.position += count;
    if (count == limit) continue;
    unsigned char stop = static_cast<unsigned char>(run[count]);
    ++reader.position;
    if (stop == '\n') {
      ended_by_line_feed = true;
    } else if (stop == CTRL_Z) {
      reader.at_end = true;
    }
  }
  line.text = line.storage;
  line.length = stored;
  line.has_line_feed = ended_by_line_feed;
  line.continues = stored == SOURCE_LINE_MAX && !ended_by_line_feed && more_follows(reader);
  return stored > 0 || ended_by_line_feed;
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
  if (!reader.at_end && take_line_in_place(reader, line)) return true;
  return gather_line(reader, line);
}

}  // namespace marqueth
