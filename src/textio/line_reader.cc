#include "textio/line_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace marqueth {

namespace {

constexpr unsigned char CARRIAGE_RETURN = 13;
constexpr unsigned char CTRL_Z = 26;  // marks the end of DOS text

// The index in run[0, limit) of the first byte that stops the copying of a
// run: the line end, or one of the bytes that are dropped or end the input;
// limit if there is none. The scan may look at up to 15 bytes past `limit`,
// which the buffer's slack allows.
size_t find_stop(const char* run, size_t limit) {
#ifdef __SSE2__
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8(static_cast<char>(CARRIAGE_RETURN));
  const __m128i ctrl_z = _mm_set1_epi8(static_cast<char>(CTRL_Z));
  const __m128i zero = _mm_setzero_si128();
  for (size_t offset = 0; offset < limit; offset += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + offset));
    __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, line_feed), _mm_cmpeq_epi8(bytes, carriage_return)),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, ctrl_z), _mm_cmpeq_epi8(bytes, zero)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) {
      size_t found = offset + static_cast<size_t>(__builtin_ctz(mask));
      return found < limit ? found : limit;
    }
  }
  return limit;
#else
  size_t found = 0;
  for (; found < limit; ++found) {
    unsigned char c = static_cast<unsigned char>(run[found]);
    if (c == '\n' || c == CARRIAGE_RETURN || c == 0 || c == CTRL_Z) break;
  }
  return found;
#endif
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

}  // namespace

void open_reader(LineReader& reader, int fd) {
  reader.fd = fd;
  reader.error = 0;
  reader.at_end = false;
  reader.position = 0;
  reader.filled = 0;
}

bool read_line(LineReader& reader, SourceLine& line) {
  size_t stored = 0;
  bool ended_by_line_feed = false;
  while (stored < SOURCE_LINE_MAX && !ended_by_line_feed && !reader.at_end) {
    if (reader.position == reader.filled && !refill(reader)) break;
    const char* run = reader.buffer + reader.position;
    size_t available = reader.filled - reader.position;
    size_t room = SOURCE_LINE_MAX - stored;
    size_t limit = available < room ? available : room;
    size_t count = find_stop(run, limit);
    std::memcpy(line.text + stored, run, count);
    stored += count;
    reader.position += count;
    if (count == limit) continue;
    unsigned char stop = static_cast<unsigned char>(run[count]);
    ++reader.position;
    if (stop == CARRIAGE_RETURN && count + 1 < available && run[count + 1] == '\n') {
      ++reader.position;  // the usual CR LF, taken in one step
      stop = '\n';
    }
    if (stop == '\n') {
      line.text[stored++] = '\n';
      ended_by_line_feed = true;
    } else if (stop == CTRL_Z) {
      reader.at_end = true;
    }
  }
  line.text[stored] = 0;
  line.length = stored;
  line.continues = stored == SOURCE_LINE_MAX && !ended_by_line_feed && more_follows(reader);
  return stored > 0;
}

}  // namespace marqueth
