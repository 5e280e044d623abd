// The lines of a part of a text, each after a mark, as the body of a diff
// writes them ('-', '+' or ' ' before each line, and the mark "\ No
// newline at end of file" after a last line without a line feed).
//
// mark_lines does it for bytes in memory: the line feeds of each block of
// 64 bytes are found at once (byte_mask64), and each line is copied in
// blocks after its mark, so that the many short lines of a text cost a
// step each. mark_lines_plainly is the same, a byte at a time, for the
// tests to hold it to.
//
// put_marked_lines does it for a long part of a file, on several threads:
// the part is cut into chunks of MARKED_CHUNK bytes, wherever that falls,
// which helper threads (side_job.h) read and mark, each into a slot of its
// own, while the caller's thread writes the slots to the output in order.
// A chunk begins a line where the byte before it is a line feed. Memory is
// fixed, whatever the part's length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system_error.h"
#include "textio/text_writer.h"

namespace marqueth {

constexpr size_t MARKED_CHUNK = 256 * 1024;

// The bytes from[0, length) with `mark` before each line that begins among
// them (the first, where `at_line_start`): at `to`, which has room for
// 2 * length bytes and LOAD_SLACK behind them; `from` has LOAD_SLACK
// readable bytes behind it too. How many bytes it wrote.
size_t mark_lines(char* to, const char* from, size_t length, bool at_line_start, char mark);
size_t mark_lines_plainly(char* to, const char* from, size_t length, bool at_line_start, char mark);

// The lines of fd[from, to) (whole lines, the last one ending at `to`),
// each after `mark`, written to `out`, with the mark of a last line
// without a line feed. False where it could not be done on several threads
// (one processor, or no thread or memory to be had): then nothing is
// written. Otherwise true, with `read_error` the error of a read that
// failed (the lines before the chunk it fell in are written); a failed
// write is in `out.error`.
bool put_marked_lines(TextWriter& out, int fd, uint64_t from, uint64_t to, char mark,
                      SystemError& read_error);

}  // namespace marqueth
