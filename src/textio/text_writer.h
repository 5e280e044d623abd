// TextWriter: a buffered DOS text output stream on a file descriptor (the
// temporary file or standard output). Every line feed written through it
// leaves as carriage return plus line feed (or, after set_line_end with
// LINE_END_LF, as the line feed alone); all other bytes pass unchanged,
// and nothing is added when the stream is flushed. Output collects in a fixed
// buffer and reaches the descriptor in large writes when the buffer fills and
// on flush_writer, each by the platform's write_all. The first failed write
// is kept in `error` (a SystemError); from then on output is discarded, so a
// caller checks what flush_writer returns once, instead of after every call. The writer never owns
// or closes its descriptor.
//
// A writer may hand its full buffers to a WriteBehind instead, another
// thread that writes one buffer while the writer fills the other; a failed
// write is then kept in `error` at the next spill or flush.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/system_error.h"
#include "scan/byte_scan.h"

namespace marqueth {

constexpr size_t TEXT_WRITER_BUFFER_SIZE = 256 * 1024;
// Room behind the buffer for copies in whole blocks (see byte_scan.h).
constexpr size_t TEXT_WRITER_SLACK = LOAD_SLACK;

enum LineEnd : unsigned char {
  LINE_END_LF = 0,
  LINE_END_CRLF = 1,  // the DOS line end, what open_writer sets
};

// The help of another thread with a writer's output.
struct WriteBehind {
  // Starts writing data[0, length) at `offset` of `fd` and returns the
  // buffer to fill next (TEXT_WRITER_BUFFER_SIZE + TEXT_WRITER_SLACK
  // bytes); `error` gets the error of an earlier write that failed. The
  // `last` buffer before a flush may be written at once instead.
  char* (*hand_over)(WriteBehind& self, int fd, char* data, size_t length, uint64_t offset,
                     bool last, SystemError& error);
  // Waits until the write in flight is done: how it ended.
  SystemError (*finish)(WriteBehind& self);
  // Forgets what it was handed, for a text handed over again from offset
  // 0 (formatted once more in another house style); nullptr where what it
  // was handed cannot be taken back.
  void (*start_again)(WriteBehind& self) = nullptr;
};

struct TextWriter {
  int fd;
  SystemError error;  // of the first failed write; nothing while all is well
  // As a number, how many carriage returns go before each line feed: the
  // line end is written without a branch.
  LineEnd line_end;
  uint64_t written;  // bytes handed to the descriptor so far
  size_t used;
  char* buffer;         // the one being filled: `own`, or one of `behind`
  WriteBehind* behind;  // nullptr: each spill is written at once
  char own[TEXT_WRITER_BUFFER_SIZE + TEXT_WRITER_SLACK];
};

void open_writer(TextWriter& writer, int fd);

// From now until flush_writer, full buffers go to `behind`. The
// descriptor is a regular file whose offset stands at 0; `behind` has no
// write in flight.
inline void write_behind(TextWriter& writer, WriteBehind& behind) { writer.behind = &behind; }

inline void set_line_end(TextWriter& writer, LineEnd line_end) { writer.line_end = line_end; }

// Writes `length` bytes of `text`, each line feed as CR LF.
void put_text(TextWriter& writer, const char* text, size_t length);
// Writes a zero-terminated text, each line feed as CR LF.
void put_text(TextWriter& writer, const char* text);
// Writes `value` in decimal, right-aligned in `width` columns with spaces
// and wider when it needs more digits ("%4d" is width 4, "%d" width 0).
void put_number(TextWriter& writer, int64_t value, int width);

// Hands everything buffered to the descriptor: nothing, or the error of the
// write that failed now or earlier (kept in `error`).
SystemError flush_writer(TextWriter& writer);

// After a failed write has been reported: what is buffered is dropped and
// the writer tries again with what comes next.
inline void forget_failure(TextWriter& writer) {
  writer.error = {};
  writer.used = 0;
}

// Hands the buffer to the descriptor to make room; a failure stays in
// `error`.
void spill_writer(TextWriter& writer);

// Writes `length` bytes as they are. A run of a buffer's size or more goes
// to the descriptor straight from `bytes`, after what is buffered, with no
// copy into the buffer (where no WriteBehind has the buffers).
void put_bytes_through(TextWriter& writer, const char* bytes, size_t length);

// Room for `length` bytes (at most the buffer's size), with slack behind
// it, for the caller to fill: they count as written and go out as they
// are, so a line end among them is the caller's, already in the form the
// writer's line end gives it. Where the writer has failed, the room is
// there but discarded.
inline char* reserve_text(TextWriter& writer, size_t length) {
  if (writer.used + length > TEXT_WRITER_BUFFER_SIZE) spill_writer(writer);
  char* room = writer.buffer + writer.used;
  writer.used += length;
  return room;
}

// Spaces to copy indentation from, enough for the deepest one written.
constexpr int64_t SPACE_BLOCK_LENGTH = 256;
extern const char SPACE_BLOCK[SPACE_BLOCK_LENGTH + 1];

void put_many_spaces(TextWriter& writer, int64_t count);

// Writes `count` spaces, none for 0 or less.
inline void put_spaces(TextWriter& writer, int64_t count) {
  if (count <= 0) return;
  // The usual indentation: stored in blocks, its excess within the buffer.
  if (count <= SPACE_BLOCK_LENGTH && writer.used + SPACE_BLOCK_LENGTH <= TEXT_WRITER_BUFFER_SIZE) {
    fill_blocks(writer.buffer + writer.used, ' ', static_cast<size_t>(count));
    writer.used += static_cast<size_t>(count);
    return;
  }
  put_many_spaces(writer, count);
}

// The line end: CR LF, or LF alone. Forced inline: as a call it costs
// more than its few stores.
[[gnu::always_inline]] inline void put_line_end(TextWriter& writer) {
  if (writer.used + 2 > TEXT_WRITER_BUFFER_SIZE) spill_writer(writer);
  // The CR is always stored and kept only under CR LF.
  writer.buffer[writer.used] = '\r';
  writer.used += writer.line_end;
  writer.buffer[writer.used++] = '\n';
}

inline void put_char(TextWriter& writer, char c) {
  // Room for CR LF is kept so that a line feed needs a single check.
  if (writer.used + 2 > TEXT_WRITER_BUFFER_SIZE) spill_writer(writer);
  if (c == '\n') {
    writer.buffer[writer.used] = '\r';
    writer.used += writer.line_end;
  }
  writer.buffer[writer.used++] = c;
}

}  // namespace marqueth
