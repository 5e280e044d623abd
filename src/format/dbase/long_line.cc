#include "format/long_line.h"

#include <cstring>

#include "format/dbase/line_steps.h"
#include "format/keyword_table.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

bool head_is_do_and_space(const LongLine& long_line) {
  return long_line.head_length == 3 && is_do_word(long_line.head, 2) && long_line.head[2] == ' ';
}

// Takes the start of a long line into its head, from the start of the
// piece: outside a TEXT block without the leading blanks, which are never
// written, and with the spaces after DO counted instead of kept, so that
// LONG_LINE_HEAD_SIZE bytes always decide the key. Returns how many bytes
// of the piece it took.
size_t take_into_head(LongLine& long_line, const char* text, size_t length) {
  size_t taken = 0;
  if (!long_line.as_read_head && long_line.head_length == 0) {
    taken = find_neither(text, length, ' ', '\t');
  }
  while (taken < length && long_line.head_length < LONG_LINE_HEAD_SIZE) {
    if (!long_line.as_read_head && head_is_do_and_space(long_line)) {
      size_t spaces = find_neither(text + taken, length - taken, ' ', ' ');
      long_line.spaces_after_do += spaces;
      taken += spaces;
      if (taken == length) break;
    }
    // Up to the third byte first, to see whether the head starts with "DO ".
    size_t room = long_line.head_length < 3 ? 3 - long_line.head_length
                                            : LONG_LINE_HEAD_SIZE - long_line.head_length;
    size_t count = length - taken < room ? length - taken : room;
    std::memcpy(long_line.head + long_line.head_length, text + taken, count);
    long_line.head_length += count;
    taken += count;
  }
  return taken;
}

// The head of a long line is complete: the sequence starts on it, and the
// head goes out as the line's first characters.
void start_long_line(LongLine& long_line, const RunOptions& options, FormatterState& state,
                     TextWriter& output, TextWriter& screen) {
  const char* head = long_line.head;
  size_t length = long_line.head_length;
  size_t blanks = find_neither(head, length, ' ', '\t');
  // A head full of the blanks of a line in a TEXT block may not show its
  // first word whole: such a line is taken as text.
  if (long_line.as_read_head && length == LONG_LINE_HEAD_SIZE &&
      length - blanks < KEYWORD_MAX_LENGTH) {
    blanks = length;
  }
  long_line.way = start_line(head, length, blanks, long_line.key, options, state, output, screen);
  if (long_line.way == LINE_AS_READ) {
    write_as_read(head, length, false, options, output, screen);
  } else if (long_line.way == LINE_FORMATTED) {
    // The spaces after DO are only ever left out of a head without blanks.
    size_t before_spaces = long_line.spaces_after_do > 0 ? 3 : length;
    write_text(head + blanks, before_spaces - blanks, false, long_line.key, options, state, output,
               screen);
    if (long_line.spaces_after_do > 0) {
      write_spaces(static_cast<int64_t>(long_line.spaces_after_do), options, output, screen);
      write_text(head + 3, length - 3, false, long_line.key, options, state, output, screen);
    }
  }
}

}  // namespace

void format_piece(const SourceLine& line, const RunOptions& options, FormatterState& state,
                  LongLine& long_line, TextWriter& output, TextWriter& screen) {
  size_t taken = 0;
  if (!long_line.active) {
    long_line.active = true;
    long_line.way = LINE_UNDECIDED;
    long_line.as_read_head = state.in_text_block != 0;
    long_line.head_length = 0;
    long_line.spaces_after_do = 0;
  }
  if (long_line.way == LINE_UNDECIDED) {
    taken = take_into_head(long_line, line.text, line.length);
    if (long_line.head_length < LONG_LINE_HEAD_SIZE && line.continues) return;
    start_long_line(long_line, options, state, output, screen);
  }
  const char* rest = line.text + taken;
  size_t rest_length = line.length - taken;
  if (long_line.way == LINE_AS_READ) {
    write_as_read(rest, rest_length, line.has_line_feed, options, output, screen);
  } else if (long_line.way == LINE_FORMATTED) {
    write_text(rest, rest_length, line.has_line_feed, long_line.key, options, state, output,
               screen);
  }
  if (line.continues) return;
  if (long_line.way == LINE_FORMATTED) end_line(long_line.key, options, state, output, screen);
  long_line.active = false;
}

}  // namespace marqueth
