#include "textio/text_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace marqueth {

const char SPACE_BLOCK[SPACE_BLOCK_LENGTH + 1] =
    "                                                                "
    "                                                                "
    "                                                                "
    "                                                                ";

namespace {

// Writes all of `length` bytes, going on after short writes and signals.
int write_all(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
  return 0;
}

void append(TextWriter& writer, const char* data, size_t length) {
  if (writer.used + length > TEXT_WRITER_BUFFER_SIZE) spill_writer(writer);
  if (length > TEXT_WRITER_BUFFER_SIZE) {
    if (writer.error == 0) writer.error = write_all(writer.fd, data, length);
    writer.written += length;
    return;
  }
  std::memcpy(writer.buffer + writer.used, data, length);
  writer.used += length;
}

}  // namespace

void open_writer(TextWriter& writer, int fd) {
  writer.fd = fd;
  writer.error = 0;
  writer.line_end = LINE_END_CRLF;
  writer.written = 0;
  writer.used = 0;
}

void spill_writer(TextWriter& writer) {
  if (writer.error == 0 && writer.used > 0) {
    writer.error = write_all(writer.fd, writer.buffer, writer.used);
    writer.written += writer.used;
  }
  writer.used = 0;
}

bool flush_writer(TextWriter& writer) {
  spill_writer(writer);
  return writer.error == 0;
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
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) digits[sizeof digits - 1 - length++] = '-';
  if (width > length) put_spaces(writer, width - length);
  append(writer, digits + sizeof digits - length, static_cast<size_t>(length));
}

}  // namespace marqueth
