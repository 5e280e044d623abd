// LineReader: reads a DOS text file as a sequence of SourceLines. Carriage
// returns and zero bytes are dropped wherever they stand, a Ctrl-Z byte ends
// the text, and a last line without a line feed is still a line.
//
// A line that fits the reader's buffer arrives whole, as one run of
// characters where it stands in the buffer (bytes that are dropped are
// squeezed out of it there); before a refill the unfinished line moves to
// the front of the buffer. Only a line longer than the buffer arrives in
// several pieces, in order, every piece but the last marked `continues`, so
// a line of any length costs no more memory than the fixed buffer. A line's
// text is valid until the next read_line. The line feed is not among the
// characters of `text`: `has_line_feed` stands for it.
//
// It counts the line feeds handed over that a carriage return stands
// before in the file (`line_feeds_after_returns`), so that the line end
// most of the lines have is known once the text is read.
//
// The reader also notes the first byte whose dropping loses something of
// the file (`lossy`): a zero byte or a carriage return that no line feed
// follows before the first Ctrl-Z, or anything but Ctrl-Z, zero bytes,
// carriage returns and line feeds after it. To see that, the rest of the
// file behind a Ctrl-Z is read too once the text has ended. A read error
// ends the input like the end of the file and leaves the SystemError in
// `error` for the caller to report.
//
// A reader may have its input read by a ReadAhead instead, another thread
// that reads the next part of the file into a second buffer while the line
// loop works on the first. It takes over once a read of the reader's own
// has filled the whole buffer, so that a short file is read without it. The
// unfinished line then moves in front of the part read ahead where it fits
// there, and the two buffers change places; otherwise the part is copied
// behind it, as far as it fits. Lines, pieces, lossy bytes and errors come
// out as without it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system_error.h"
#include "scan/byte_scan.h"
#include "scan/load_slack.h"

namespace marqueth {

constexpr size_t LINE_READER_BUFFER_SIZE = 256 * 1024;

struct SourceLine {
  const char* text;    // the characters before the line feed; no zero byte after
  size_t length;       // there are LOAD_SLACK readable bytes behind text + length
  bool has_line_feed;  // the line ends here in a line feed
  bool continues;      // the line goes on in the next piece
};

enum LossyKind : int {
  NOTHING_LOST,
  ZERO_BYTE,
  CARRIAGE_RETURN_WITHOUT_LINE_FEED,
  TEXT_AFTER_CTRL_Z,
};

// The first byte the reading drops that is not a file's usual line end or
// end mark; `line` counts from 1 in the file as read.
struct LossyByte {
  LossyKind kind;
  uint64_t line;
};

// The help of another thread with a reader's input.
struct ReadAhead {
  // Starts reading up to `length` bytes of `fd` at `offset` into `into`, as
  // pread() does.
  void (*start_read)(ReadAhead& self, int fd, char* into, size_t length, uint64_t offset);
  // Waits for the read started last: the bytes it read (0 at the end of
  // the file), or its error.
  Transfer (*wait_read)(ReadAhead& self);
  char* spare;  // the second buffer, LINE_READER_BUFFER_SIZE + LOAD_SLACK bytes
};

struct LineReader {
  int fd;
  SystemError error;  // of a failed read; nothing otherwise
  bool at_end;        // the text has ended (end of file, Ctrl-Z or a read error)
  LossyByte lossy;
  size_t capacity;  // the bytes of `buffer` that text may fill
  size_t position;  // the first byte not yet handed over
  size_t filled;
  uint64_t line_number;               // of the next byte, from 1
  uint64_t line_feeds_after_returns;  // of the lines handed over: those ending in CR LF
  bool carriage_return_pending;       // a run of them ended the bytes read so far
  bool after_ctrl_z;                  // the bytes behind it remain to be checked
  bool in_pieces;                     // a piece of a longer line was handed over
  // Not `at_end`, `in_pieces` or `carriage_return_pending`: the next line
  // may be a usual one (one test on every line instead of three). Those
  // change only in open_reader and read_other_line, which set it too.
  bool may_take_usual;
  char* buffer;      // the one being read: `own` or `ahead`'s spare
  ReadAhead* ahead;  // nullptr: the reader's thread reads
  // With `ahead`: the other buffer, into which a read is in flight
  // (`reading`), or which holds the bytes [staged, staged + staged_length)
  // read ahead; once a read has ended the input, no more are made.
  char* other;
  uint64_t offset;   // of the next byte to read from `fd`
  bool other_reads;  // the reader's own reads have handed over to `ahead`
  bool reading;
  bool input_ended;
  size_t staged;
  size_t staged_length;
  char own[LINE_READER_BUFFER_SIZE + LOAD_SLACK];
};

// `capacity` is the whole buffer but for tests of long lines.
void open_reader(LineReader& reader, int fd, size_t capacity = LINE_READER_BUFFER_SIZE);

// From now until finish_reader, the input may be read by `ahead`, which has
// no read in flight; before the first read_line. `fd` is a regular file
// whose offset stands at 0; it is left wherever the reader's own reads
// left it.
void read_ahead(LineReader& reader, ReadAhead& ahead);

// Waits for a read still in flight and gives the second buffer back; the
// reader reads no more. Always called before the descriptor is closed or
// the reader opened again.
void finish_reader(LineReader& reader);

// The line feeds of the lines handed over since the reader was opened,
// finished or not: each moved the line number on by one.
inline uint64_t line_feeds_read(const LineReader& reader) { return reader.line_number - 1; }

// read_line for every line but the usual one (below): the line that needs
// the buffer refilled, is longer than it, holds a byte to drop, or ends
// the text.
bool read_other_line(LineReader& reader, SourceLine& line);

// The bytes that may end or interrupt a usual line: the line feed, the
// carriage return, the zero byte and Ctrl-Z (which marks the end of DOS
// text), found among the control bytes but the tab (and the backspace and
// vertical tab), which is quicker; a line with any of the others is simply
// left to read_other_line.
inline uint64_t stops_of(const char* text) { return control_mask64(text); }

// How a usual line ends: its characters, and the index behind its line
// feed (0 where the stop found does not end a usual line).
struct UsualEnd {
  size_t length;
  size_t after;
};

// The stop at run[end] as the end of a usual line: a line feed, or a
// carriage return whose line feed follows and is among the bytes read
// (`more`: there is a byte behind it).
inline UsualEnd usual_end_at(const char* run, size_t end, bool more) {
  constexpr char CARRIAGE_RETURN = 13;
  if (run[end] == '\n') return {end, end + 1};
  if (run[end] == CARRIAGE_RETURN && more && run[end + 1] == '\n') return {end, end + 2};
  return {0, 0};
}

// The same for the lowest stop of `stops` (bit 0 for `run[0]`), where the
// line feed after a carriage return must have its own bit: it is missing
// where the byte has not been read yet or lies past the mask.
inline UsualEnd usual_end_in(const char* run, uint64_t stops) {
  if (stops == 0) return {0, 0};
  size_t end = static_cast<size_t>(__builtin_ctzll(stops));
  return usual_end_at(run, end, (stops >> end & 2) != 0);
}

// The usual line: it lies whole in the buffer behind the last one, ends in
// LF or CR LF and holds no byte to drop. Taken where it stands, with none
// of the general loop's bookkeeping, inline in the caller's line loop.
// Most lines end within the mask of the stops among their first 64 bytes,
// made without a branch; a longer line is scanned for.
inline bool take_usual_line(LineReader& reader, SourceLine& line) {
  constexpr char CARRIAGE_RETURN = 13;
  constexpr char CTRL_Z = 26;
  const char* run = reader.buffer + reader.position;
  size_t available = reader.filled - reader.position;
  uint64_t stops = stops_of(run);
  if (available < 64) stops &= (uint64_t{1} << available) - 1;
  UsualEnd end = usual_end_in(run, stops);
  if (end.after == 0) {
    if (stops != 0 || available <= 64) return false;
    size_t stop = 64 + find_any_of(run + 64, available - 64, '\n', CARRIAGE_RETURN, 0, CTRL_Z);
    if (stop == available) return false;
    end = usual_end_at(run, stop, stop + 1 < available);
    if (end.after == 0) return false;
  }
  line.text = run;
  line.length = end.length;
  line.has_line_feed = true;
  line.continues = false;
  reader.position += end.after;
  ++reader.line_number;
  // 1 where a carriage return stands between the characters and the line feed.
  reader.line_feeds_after_returns += end.after - end.length - 1;
  return true;
}

// Reads the next line, or the next piece of a long line, into `line`.
// False when the input ended before any character of a line was stored.
inline bool read_line(LineReader& reader, SourceLine& line) {
  if (reader.may_take_usual && take_usual_line(reader, line)) {
    return true;
  }
  return read_other_line(reader, line);
}

// The text for a lossy byte, such as "carriage return without line feed".
const char* lossy_byte_text(LossyKind kind);

}  // namespace marqueth
