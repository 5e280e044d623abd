#include "format/format_line.h"

#include <cstring>

#include "format/block_rules.h"
#include "format/case_conversion.h"
#include "format/harbour_rules.h"
#include "format/keyword_table.h"
#include "format/line_key.h"
#include "format/line_output.h"
#include "scan/byte_scan.h"
#include "textio/text_writer.h"

namespace marqueth {

namespace {

// A whole line is written with one reservation in the writer's buffer.
static_assert(LINE_READER_BUFFER_SIZE <= TEXT_WRITER_BUFFER_SIZE, "a line fits the writer");

// The helpers on every line's path are forced inline: left as calls, they
// cost a tenth of the run's instructions.

// Writes characters of one line: copied into the file's buffer, converted
// there (so the line itself is never stored to), then the same bytes to the
// screen under echo, and the line end where `ends_line`.
[[gnu::always_inline]] inline void write_text(const char* text, size_t length, bool ends_line,
                                              const LineKey& key, const RunOptions& options,
                                              FormatterState& state, TextWriter& output,
                                              TextWriter& screen) {
  char* copy = reserve_text(output, length);
  copy_blocks(copy, text, length);
  if (converts_case(options)) convert_case(copy, length, key, options, state);
  if (options.echo_to_screen != 0) {
    copy_blocks(reserve_text(screen, length), copy, length);
    if (ends_line) put_line_end(screen);
  }
  if (ends_line) put_line_end(output);
}

// Writes characters of a line as they were read.
void write_as_read(const char* text, size_t length, bool ends_line, const RunOptions& options,
                   TextWriter& output, TextWriter& screen) {
  if (options.echo_to_screen != 0) {
    copy_blocks(reserve_text(screen, length), text, length);
    if (ends_line) put_line_end(screen);
  }
  copy_blocks(reserve_text(output, length), text, length);
  if (ends_line) put_line_end(output);
}

void write_spaces(int64_t count, const RunOptions& options, TextWriter& output,
                  TextWriter& screen) {
  echo_spaces(options, count, screen);
  put_spaces(output, count);
}

// The sequence up to the line's own characters, from the line's start
// (`text`, of which `blanks` are its leading blanks; for a long line, its
// head): the count, the key, and then the block rule, the blank line before,
// the number and the indentation, or for a line that is dropped or written
// as read whatever of these applies. The key is left in `key`.
[[gnu::always_inline]] inline LineWay start_line(const char* text, size_t length, size_t blanks,
                                                 LineKey& key, const RunOptions& options,
                                                 FormatterState& state, TextWriter& output,
                                                 TextWriter& screen) {
  begin_line(state);
  make_line_key(text + blanks, length - blanks, key);
  // A TEXT block is the program's own output: its lines stay as they are.
  if (state.in_text_block != 0 && key.kind != KEY_ENDTEXT) {
    show_number(options, state, screen);
    return LINE_AS_READ;
  }
  if (drop_if_blank(blanks == length, options, state)) return LINE_DROPPED;
  before_line(key, state);
  BlockSpacing spacing = apply_block_rule(key, state);
  if (spacing.before) blank_before(options, state, output, screen);
  if (spacing.after) mark_closer(state);
  show_number(options, state, screen);
  // Deep levels are written at MAX_INDENT, so that unclosed blocks cannot
  // make the output grow with the square of the input.
  int64_t indent = state.line_indent < MAX_INDENT ? state.line_indent : MAX_INDENT;
  if (indent > 0) write_spaces(indent, options, output, screen);
  return LINE_FORMATTED;
}

// After the line's characters: a TEXT line opens its block, and a closer
// gets its blank line.
void end_line(const LineKey& key, const RunOptions& options, FormatterState& state,
              TextWriter& output, TextWriter& screen) {
  after_line(key, state);
  blank_after_line(options, state, output, screen);
}

// The usual line, whole in one piece and used where it stands.
void format_whole_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                       TextWriter& output, TextWriter& screen) {
  LineKey key;
  size_t blanks = find_neither(line.text, line.length, ' ', '\t');
  LineWay way = start_line(line.text, line.length, blanks, key, options, state, output, screen);
  if (way == LINE_DROPPED) return;
  if (way == LINE_AS_READ) {
    write_as_read(line.text, line.length, line.has_line_feed, options, output, screen);
    return;
  }
  write_text(line.text + blanks, line.length - blanks, line.has_line_feed, key, options, state,
             output, screen);
  end_line(key, options, state, output, screen);
}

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

// A piece of a line longer than the reader's buffer.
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

// The harbour dialect: the same steps, with the line placed by its own
// rules and the case of its code changed as its scan goes. A line longer
// than the reader's buffer is placed by its first piece.
HarbourSettings harbour_settings(const RunOptions& options) {
  return {options.indent_step > 0 ? options.indent_step : INDENT_STEP, options.flat_routines != 0};
}

char harbour_target_case(const RunOptions& options) {
  if (options.to_lower != 0) return 'a';
  return options.to_upper != 0 ? 'A' : NO_CASE_CHANGE;
}

void write_harbour_text(const char* text, size_t length, bool ends_line, const RunOptions& options,
                        FormatterState& state, TextWriter& output, TextWriter& screen) {
  char* copy = reserve_text(output, length);
  copy_blocks(copy, text, length);
  scan_harbour_line(state.harbour, text, length, copy, harbour_target_case(options));
  if (options.echo_to_screen != 0) {
    copy_blocks(reserve_text(screen, length), copy, length);
    if (ends_line) put_line_end(screen);
  }
  if (ends_line) put_line_end(output);
}

// Kept out of line, so that the dBase sequence is compiled as it was.
[[gnu::noinline]] void format_harbour_line(const SourceLine& line, const RunOptions& options,
                                           FormatterState& state, LongLine& long_line,
                                           TextWriter& output, TextWriter& screen) {
  size_t start = 0;
  if (!long_line.active) {
    begin_line(state);
    bool blank = find_neither(line.text, line.length, ' ', '\t') == line.length;
    bool droppable = !line.continues && !harbour_line_is_text(state.harbour);
    if (droppable && drop_if_blank(blank, options, state)) return;
    HarbourLine decision =
        start_harbour_line(state.harbour, line.text, line.length, harbour_settings(options));
    if (decision.spacing_before) blank_before(options, state, output, screen);
    if (decision.spacing_after) mark_closer(state);
    show_number(options, state, screen);
    int64_t indent = decision.indent < MAX_INDENT ? decision.indent : MAX_INDENT;
    if (indent > 0) write_spaces(indent, options, output, screen);
    start = decision.text_start;
  }
  long_line.active = line.continues;
  write_harbour_text(line.text + start, line.length - start, line.has_line_feed, options, state,
                     output, screen);
  if (line.continues) return;
  end_harbour_line(state.harbour);
  blank_after_line(options, state, output, screen);
}

}  // namespace

void format_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                 LongLine& long_line, TextWriter& output, TextWriter& screen) {
  if (options.dialect == DIALECT_HARBOUR) {
    format_harbour_line(line, options, state, long_line, output, screen);
    return;
  }
  if (!long_line.active && !line.continues) {
    format_whole_line(line, options, state, output, screen);
    return;
  }
  format_piece(line, options, state, long_line, output, screen);
}

}  // namespace marqueth
