// LineReader: reads a DOS text file as a sequence of SourceLines. Carriage
// returns and zero bytes are dropped wherever they stand, a Ctrl-Z byte ends
// the input (nothing after it is read), and a last line without a line feed
// is still a line. Each SourceLine holds at most SOURCE_LINE_MAX characters;
// a longer line arrives as several pieces in order, every piece but the last
// marked `continues`, so a line of any length costs no more memory than the
// fixed buffers. A read error ends the input like the end of the file and
// leaves its errno in `error` for the caller to report.
#pragma once

#include <cstddef>

namespace marqueth {

constexpr size_t SOURCE_LINE_SIZE = 254;
constexpr size_t SOURCE_LINE_MAX = SOURCE_LINE_SIZE - 1;
constexpr size_t LINE_READER_BUFFER_SIZE = 64 * 1024;
// Bytes past the end of the buffer that a 16-byte scan may look at.
constexpr size_t LINE_READER_SCAN_SLACK = 16;

struct SourceLine {
  char text[SOURCE_LINE_SIZE];  // the characters, then a zero byte
  size_t length;                // characters stored, line feed included
  bool continues;               // the line goes on in the next piece
};

struct LineReader {
  int fd;
  int error;    // errno of a failed read, 0 otherwise
  bool at_end;  // end of file, Ctrl-Z or a read error was met; stays true
  size_t position;
  size_t filled;
  char buffer[LINE_READER_BUFFER_SIZE + LINE_READER_SCAN_SLACK];
};

void open_reader(LineReader& reader, int fd);

// Reads the next line, or the next piece of a long line, into `line`.
// False when the input ended before any character of a line was stored.
bool read_line(LineReader& reader, SourceLine& line);

}  // namespace marqueth
