#include "textio/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

constexpr char CARRIAGE_RETURN = 13;
constexpr char CTRL_Z = 26;  // marks the end of DOS text

// The line being read: its characters are buffer[start, kept); the bytes
// from `scan` on have not been looked at; between `kept` and `scan` lie
// bytes that were dropped.
struct LineInBuffer {
  size_t start;
  size_t kept;
  size_t scan;
};

void note_lossy(LineReader& reader, LossyKind kind, uint64_t line) {
  if (reader.lossy.kind == NOTHING_LOST) reader.lossy = {kind, line};
}

// The bytes in front of each part read ahead: an unfinished line up to this
// long moves there instead of the part behind it.
size_t front_room(const LineReader& reader) { return reader.capacity / 16; }

void start_reading_ahead(LineReader& reader) {
  size_t room = front_room(reader);
  reader.ahead->start_read(*reader.ahead, reader.fd, reader.other + room, reader.capacity - room,
                           reader.offset);
  reader.reading = true;
}

// Reads more bytes behind `filled`; false at the end of the file or on a
// read error (then kept).
bool read_more(LineReader& reader) {
  size_t room = reader.capacity - reader.filled;
  Transfer got = read_some(reader.fd, reader.buffer + reader.filled, room);
  if (got.bytes > 0) {
    reader.filled += got.bytes;
    reader.offset += got.bytes;
    // A full buffer: the text likely goes on, and the read ahead takes
    // over while this part is worked on.
    if (reader.ahead != nullptr && got.bytes == room) {
      reader.other_reads = true;
      start_reading_ahead(reader);
    }
    return true;
  }
  reader.error = got.error;
  return false;
}

// Keeps the looked-at bytes up to `end` as characters of the line, closing
// the gap that dropped bytes left (there is none on most lines).
void keep_up_to(LineReader& reader, LineInBuffer& line, size_t end) {
  if (line.kept != line.scan) {
    std::memmove(reader.buffer + line.kept, reader.buffer + line.scan, end - line.scan);
  }
  line.kept += end - line.scan;
  line.scan = end;
}

// Before a refill: the unfinished line moves to the front of the buffer.
void move_to_front(LineReader& reader, LineInBuffer& line) {
  size_t length = line.kept - line.start;
  if (line.start > 0) std::memmove(reader.buffer, reader.buffer + line.start, length);
  line = {0, length, length};
  reader.filled = length;
}

// ---- Reading ahead ----

// Waits for the part read ahead, unless some of it is left; false when the
// input ended instead (a read error then kept).
bool wait_for_part(LineReader& reader) {
  if (reader.staged_length > 0) return true;
  if (reader.input_ended) return false;
  if (!reader.reading) start_reading_ahead(reader);
  for (;;) {
    Transfer got = reader.ahead->wait_read(*reader.ahead);
    reader.reading = false;
    if (got.bytes > 0) {
      reader.staged = front_room(reader);
      reader.staged_length = got.bytes;
      reader.offset += got.bytes;
      return true;
    }
    // A read a signal cut short is made again.
    if (got.error.code == EINTR) {
      start_reading_ahead(reader);
      continue;
    }
    reader.error = got.error;
    reader.input_ended = true;
    return false;
  }
}

// The unfinished line goes on in the part read ahead: in front of it where
// it fits there, the buffers then changing places, or else with the part
// copied behind it as far as it fits.
bool take_part(LineReader& reader, LineInBuffer& line) {
  if (!wait_for_part(reader)) return false;
  size_t length = line.kept - line.start;
  if (length <= reader.staged) {
    size_t start = reader.staged - length;
    std::memcpy(reader.other + start, reader.buffer + line.start, length);
    std::swap(reader.buffer, reader.other);
    line = {start, reader.staged, reader.staged};
    reader.filled = reader.staged + reader.staged_length;
    reader.staged_length = 0;
  } else {
    move_to_front(reader, line);
    size_t part = std::min(reader.capacity - reader.filled, reader.staged_length);
    std::memcpy(reader.buffer + reader.filled, reader.other + reader.staged, part);
    reader.filled += part;
    reader.staged += part;
    reader.staged_length -= part;
  }
  // The other buffer is free once its part is taken: the next goes there.
  if (reader.staged_length == 0) start_reading_ahead(reader);
  return true;
}

// More of the unfinished line `line` (nothing of it for an empty one) in
// the buffer, behind it; false at the end of the input.
bool refill(LineReader& reader, LineInBuffer& line) {
  if (reader.other_reads) return take_part(reader, line);
  move_to_front(reader, line);
  return read_more(reader);
}

// ----

bool hand_over(LineReader& reader, const LineInBuffer& kept, SourceLine& line, bool line_feed,
               bool continues) {
  line.text = reader.buffer + kept.start;
  line.length = kept.kept - kept.start;
  line.has_line_feed = line_feed;
  line.continues = continues;
  if (line_feed) ++reader.line_number;
  return true;
}

// Behind the first Ctrl-Z only more end marks, zero bytes and line ends
// may follow without loss; the rest of the file is read to see that.
void check_after_ctrl_z(LineReader& reader) {
  if (!reader.after_ctrl_z) return;
  reader.after_ctrl_z = false;
  uint64_t line = reader.line_number;
  size_t from = reader.position;
  while (reader.lossy.kind == NOTHING_LOST) {
    for (size_t i = from; i < reader.filled; ++i) {
      char c = reader.buffer[i];
      if (c == '\n') {
        ++line;
      } else if (c != CTRL_Z && c != 0 && c != CARRIAGE_RETURN) {
        note_lossy(reader, TEXT_AFTER_CTRL_Z, line);
        return;
      }
    }
    LineInBuffer rest{reader.filled, reader.filled, reader.filled};
    if (!refill(reader, rest)) return;
    from = rest.scan;
  }
}

// The text has ended: what was read of the line is its last line. A line
// in pieces gets its last piece even when that is empty.
bool end_text(LineReader& reader, const LineInBuffer& kept, SourceLine& line) {
  reader.at_end = true;
  if (reader.carriage_return_pending) {
    note_lossy(reader, CARRIAGE_RETURN_WITHOUT_LINE_FEED, reader.line_number);
    reader.carriage_return_pending = false;
  }
  if (kept.kept == kept.start && !reader.in_pieces) {
    check_after_ctrl_z(reader);
    return false;
  }
  reader.in_pieces = false;
  return hand_over(reader, kept, line, false, false);
}

// A carriage return met when the bytes read so far ended in a run of them:
// the run is harmless only where a line feed follows it.
void settle_pending_carriage_return(LineReader& reader, char next) {
  if (next == CARRIAGE_RETURN) return;
  reader.carriage_return_pending = false;
  if (next != '\n') note_lossy(reader, CARRIAGE_RETURN_WITHOUT_LINE_FEED, reader.line_number);
}

}  // namespace

void open_reader(LineReader& reader, int fd, size_t capacity) {
  reader.fd = fd;
  reader.error = {};
  reader.at_end = false;
  reader.lossy = {NOTHING_LOST, 0};
  reader.capacity = capacity < LINE_READER_BUFFER_SIZE ? capacity : LINE_READER_BUFFER_SIZE;
  reader.position = 0;
  reader.filled = 0;
  reader.line_number = 1;
  reader.line_feeds_after_returns = 0;
  reader.carriage_return_pending = false;
  reader.after_ctrl_z = false;
  reader.in_pieces = false;
  reader.may_take_usual = true;
  reader.buffer = reader.own;
  reader.ahead = nullptr;
  reader.other = nullptr;
  reader.offset = 0;
  reader.other_reads = false;
  reader.reading = false;
  reader.input_ended = false;
  reader.staged = 0;
  reader.staged_length = 0;
}

void read_ahead(LineReader& reader, ReadAhead& ahead) {
  reader.ahead = &ahead;
  reader.other = ahead.spare;
}

void finish_reader(LineReader& reader) {
  if (reader.reading) {
    reader.ahead->wait_read(*reader.ahead);
    reader.reading = false;
  }
  reader.ahead = nullptr;
  reader.other_reads = false;
  reader.input_ended = true;
  reader.buffer = reader.own;
}

namespace {

bool read_line_here(LineReader& reader, SourceLine& line) {
  if (reader.at_end) {
    check_after_ctrl_z(reader);
    return false;
  }
  char* buffer = reader.buffer;
  LineInBuffer kept{reader.position, reader.position, reader.position};
  // The line feed found is the byte after a carriage return.
  bool after_return = false;
  for (;;) {
    if (kept.scan == reader.filled) {
      if (kept.kept - kept.start == reader.capacity) {
        // A line longer than the buffer: this much of it is a piece.
        reader.position = kept.scan;
        reader.in_pieces = true;
        return hand_over(reader, kept, line, false, true);
      }
      if (!refill(reader, kept)) return end_text(reader, kept, line);
      buffer = reader.buffer;
    }
    if (reader.carriage_return_pending) {
      // The bytes read before ended in carriage returns: a line feed next
      // follows them.
      after_return = buffer[kept.scan] == '\n';
      settle_pending_carriage_return(reader, buffer[kept.scan]);
    }
    // The line end, or a byte that is dropped or ends the text.
    size_t stop = kept.scan + find_any_of(buffer + kept.scan, reader.filled - kept.scan, '\n',
                                          CARRIAGE_RETURN, 0, CTRL_Z);
    keep_up_to(reader, kept, stop);
    if (stop == reader.filled) continue;
    char byte = buffer[stop];
    size_t after = stop + 1;
    if (byte == CARRIAGE_RETURN) {
      after = stop +
              find_neither(buffer + stop, reader.filled - stop, CARRIAGE_RETURN, CARRIAGE_RETURN);
      reader.carriage_return_pending = after == reader.filled;
      if (after < reader.filled && buffer[after] != '\n') {
        note_lossy(reader, CARRIAGE_RETURN_WITHOUT_LINE_FEED, reader.line_number);
      }
      // The usual CR LF ends the line at once.
      if (after < reader.filled && buffer[after] == '\n') {
        byte = buffer[after++];
        after_return = true;
      }
    }
    if (byte == '\n') {
      reader.position = after;
      reader.in_pieces = false;
      reader.line_feeds_after_returns += after_return;
      return hand_over(reader, kept, line, true, false);
    }
    if (byte == CTRL_Z) {
      reader.position = after;
      reader.after_ctrl_z = true;
      return end_text(reader, kept, line);
    }
    if (byte == 0) note_lossy(reader, ZERO_BYTE, reader.line_number);
    kept.scan = after;
  }
}

}  // namespace

bool read_other_line(LineReader& reader, SourceLine& line) {
  bool read = read_line_here(reader, line);
  reader.may_take_usual = !reader.at_end && !reader.in_pieces && !reader.carriage_return_pending;
  return read;
}

const char* lossy_byte_text(LossyKind kind) {
  switch (kind) {
    case ZERO_BYTE:
      return "zero byte";
    case CARRIAGE_RETURN_WITHOUT_LINE_FEED:
      return "carriage return without line feed";
    case TEXT_AFTER_CTRL_Z:
      return "text after Ctrl-Z";
    case NOTHING_LOST:
      break;
  }
  return "nothing lost";
}

}  // namespace marqueth
