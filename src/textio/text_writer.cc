/*
 * Collects output in the writer's buffer and empties it through spill, which either writes at once
 * with write_all or hands the buffer to a WriteBehind. The put functions reach the buffer through
 * append and reserve_text, and reserve_text spills when the room runs out. After a failure spill
 * only empties the buffer, so callers can go on writing and learn of the error from flush_writer.
 * That call also has to come last, since it sends out what is still buffered.
 */
#include "textio/text_writer.h"

#include <cstring>

#include "platform/platform.h"

namespace marqueth {

const char SPACE_BLOCK[SPACE_BLOCK_LENGTH + 1] =
    "                                                                "
    "                                                                "
    "                                                                "
    "                                                                ";

namespace {

// Long texts go through the buffer in parts: every byte leaves by a spill.
void append(TextWriter& writer, const char* data, size_t length) {
  // reserve_text gives at most one buffer's worth, so 600 KiB go in as 256, 256 and 88.
  while (length > 0) {
    size_t part = length < TEXT_WRITER_BUFFER_SIZE ? length : TEXT_WRITER_BUFFER_SIZE;
    std::memcpy(reserve_text(writer, part), data, part);
    data += part;
    length -= part;
  }
}

}  // namespace

void open_writer(TextWriter& writer, int fd) {
  writer.fd = fd;
  writer.error = {};
  writer.line_end = LINE_END_CRLF;
  writer.written = 0;
  writer.used = 0;
  // Points into the writer itself, so a copied writer would still fill the buffer of the first.
  writer.buffer = writer.own;
  writer.behind = nullptr;
}

namespace {

void spill(TextWriter& writer, bool last) {
  if (!failed(writer.error) && writer.used > 0) {
    if (writer.behind != nullptr) {
      // `written` is the offset of this buffer in the file, so it advances only after the call.
      writer.buffer = writer.behind->hand_over(*writer.behind, writer.fd, writer.buffer,
                                               writer.used, writer.written, last, writer.error);
    } else {
      writer.error = write_all(writer.fd, writer.buffer, writer.used);
    }
    writer.written += writer.used;
  }
  writer.used = 0;
}

}  // namespace

void spill_writer(TextWriter& writer) { spill(writer, false); }

void put_bytes_through(TextWriter& writer, const char* bytes, size_t length) {
  if (length < TEXT_WRITER_BUFFER_SIZE || writer.behind != nullptr) {
    append(writer, bytes, length);
    return;
  }
  // What is buffered comes earlier in the text and has to leave first.
  spill(writer, false);
  if (!failed(writer.error)) writer.error = write_all(writer.fd, bytes, length);
  writer.written += length;
}

SystemError flush_writer(TextWriter& writer) {
  spill(writer, true);
  if (writer.behind != nullptr) {
    SystemError error = writer.behind->finish(*writer.behind);
    // An earlier error is kept over the one finish reports.
    if (!failed(writer.error)) writer.error = error;
    // Nothing is buffered: the writer starts again on its own buffer.
    writer.buffer = writer.own;
    writer.behind = nullptr;
  }
  return writer.error;
}

void put_text(TextWriter& writer, const char* text, size_t length) {
  while (length > 0) {
    const void* line_feed = std::memchr(text, '\n', length);
    size_t run = line_feed == nullptr
                     ? length
                     : static_cast<size_t>(static_cast<const char*>(line_feed) - text);
    append(writer, text, run);
    if (line_feed == nullptr) return;
    if (writer.line_end == LINE_END_CRLF) {
      append(writer, "\r\n", 2);
    } else {
      append(writer, "\n", 1);
    }
    // Skips the run and its line feed: "a\nb" gives a, the line end, then b.
    text += run + 1;
    length -= run + 1;
  }
}

void put_text(TextWriter& writer, const char* text) { put_text(writer, text, std::strlen(text)); }

void put_many_spaces(TextWriter& writer, int64_t count) {
  while (count > 0) {
    size_t run = static_cast<size_t>(count < SPACE_BLOCK_LENGTH ? count : SPACE_BLOCK_LENGTH);
    append(writer, SPACE_BLOCK, run);
    count -= static_cast<int64_t>(run);
  }
}

void put_number(TextWriter& writer, int64_t value, int width) {
  char digits[24];
  int length = 0;
  // Work on the negative side so that the smallest value needs no special case.
  int64_t rest = value < 0 ? value : -value;
  do {
    // The remainder is 0 or negative here: for -123 it is -3, and '0' + 3 is the digit 3. Digits
    // fill the array from its end.
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) digits[sizeof digits - 1 - length++] = '-';
  // The sign counts: -42 in width 5 gets two spaces.
  if (width > length) put_spaces(writer, width - length);
  append(writer, digits + sizeof digits - length, static_cast<size_t>(length));
}

}  // namespace marqueth
