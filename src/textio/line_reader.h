// LineReader: reads a DOS text file as a sequence of SourceLines. Carriage
// returns and zero bytes are dropped wherever they stand, a Ctrl-Z byte ends
// the input (nothing after it is read), and a last line without a line feed
// is still a line. Each SourceLine holds at most SOURCE_LINE_MAX characters,
// its line feed counted;
// a longer line arrives as several pieces in order, every piece but the last
// marked `continues`, so a line of any length costs no more memory than the
// fixed buffers. A line's text usually stays where it was read, in the
// reader's buffer, and is gathered into the line's own storage only where
// bytes must be dropped or the line runs past the buffer; either way it is
// valid, and may be changed in place, until the next read_line. The line
// feed is not among the characters of `text`: `has_line_feed` stands for
// it, so that a line can be used where it stands even behind a CR. A read
// error ends the input like the end of the file and leaves its errno in
// `error` for the caller to report.
#pragma once

#include <cstddef>

#include "scan/byte_scan.h"

namespace marqueth {

constexpr size_t SOURCE_LINE_SIZE = 254;
constexpr size_t SOURCE_LINE_MAX = SOURCE_LINE_SIZE - 1;
constexpr size_t LINE_READER_BUFFER_SIZE = 256 * 1024;

struct SourceLine {
  char* text;          // the characters before the line feed; no zero byte after
  size_t length;       // with has_line_feed, at most SOURCE_LINE_MAX
  bool has_line_feed;  // the line ends here in a line feed
  bool continues;      // the line goes on in the next piece
  char storage[SOURCE_LINE_SIZE + LOAD_SLACK];  // where a line's characters are gathered
};

struct LineReader {
  int fd;
  int error;    // errno of a failed read, 0 otherwise
  bool at_end;  // end of file, Ctrl-Z or a read error was met; stays true
  size_t position;
  size_t filled;
  char buffer[LINE_READER_BUFFER_SIZE + LOAD_SLACK];
};

void open_reader(LineReader& reader, int fd);

// Reads the next line, or the next piece of a long line, into `line`.
// False when the input ended before any character of a line was stored.
bool read_line(LineReader& reader, SourceLine& line);

}  // namespace marqueth
