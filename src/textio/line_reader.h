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
// The reader also notes the first byte whose dropping loses something of
// the file (`lossy`): a zero byte or a carriage return that no line feed
// follows before the first Ctrl-Z, or anything but Ctrl-Z, zero bytes,
// carriage returns and line feeds after it. To see that, the rest of the
// file behind a Ctrl-Z is read too once the text has ended. A read error
// ends the input like the end of the file and leaves its errno in `error`
// for the caller to report.
#pragma once

#include <cstddef>
#include <cstdint>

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

struct LineReader {
  int fd;
  int error;    // errno of a failed read, 0 otherwise
  bool at_end;  // the text has ended (end of file, Ctrl-Z or a read error)
  LossyByte lossy;
  size_t capacity;  // the bytes of `buffer` that text may fill
  size_t position;  // the first byte not yet handed over
  size_t filled;
  uint64_t line_number;          // of the next byte, from 1
  bool carriage_return_pending;  // a run of them ended the bytes read so far
  bool after_ctrl_z;             // the bytes behind it remain to be checked
  bool in_pieces;                // a piece of a longer line was handed over
  char buffer[LINE_READER_BUFFER_SIZE + LOAD_SLACK];
};

// `capacity` is the whole buffer but for tests of long lines.
void open_reader(LineReader& reader, int fd, size_t capacity = LINE_READER_BUFFER_SIZE);

// Reads the next line, or the next piece of a long line, into `line`.
// False when the input ended before any character of a line was stored.
bool read_line(LineReader& reader, SourceLine& line);

// The text for a lossy byte, such as "carriage return without line feed".
const char* lossy_byte_text(LossyKind kind);

}  // namespace marqueth
