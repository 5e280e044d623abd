// The steps of the dBase dialect's per-line sequence, shared by a whole
// line and by the head of a line that comes in pieces. A line is decided
// first (decide_line: its key, its block rule, its indentation and blank
// lines, whether it is dropped or written as read) and then written
// (write_line_start up to its own characters; write_text and write_as_read
// write characters of it); start_line does both. end_line follows its last
// character.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/block_diagnostics.h"
#include "format/dbase/block_rules.h"
#include "format/dbase/case_conversion.h"
#include "format/dbase/line_key.h"
#include "format/formatter_state.h"
#include "format/leading_blanks.h"
#include "format/line_output.h"
#include "format/run_options.h"
#include "scan/byte_scan.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

// How a line is written, once its key is known.
enum LineWay : int { LINE_UNDECIDED, LINE_DROPPED, LINE_AS_READ, LINE_FORMATTED };

// A whole line is written with one reservation in the writer's buffer.
static_assert(LINE_READER_BUFFER_SIZE <= TEXT_WRITER_BUFFER_SIZE, "a line fits the writer");

// The helpers on every line's path are forced inline: left as calls, they
// cost a tenth of the run's instructions.

// True where the bytes behind `text` are the line end that `output`
// writes: then they are copied with the line's characters. (They lie in
// the reader's buffer or its slack; a line whose line end was read has it
// within the buffer, so the copy fits the writer too.)
[[gnu::always_inline]] inline bool line_end_follows(const char* text, const TextWriter& output) {
  if (output.line_end == LINE_END_CRLF) return text[0] == '\r' && text[1] == '\n';
  return text[0] == '\n';
}

// Writes characters of one line: copied into the file's buffer (with the
// line end where `ends_line` and the source has the same one behind them),
// converted there from `indentation` on (the spaces before it, where the
// line's own blanks serve as its indentation, are no characters) as they
// are read from the line again, so the line itself is never stored to and
// the copy just stored is not read back; then the same bytes to the screen
// under echo, and the line end where `ends_line`.
[[gnu::always_inline]] inline void write_text(const char* text, size_t length, bool ends_line,
                                              const LineKey& key, const RunOptions& options,
                                              FormatterState& state, TextWriter& output,
                                              TextWriter& screen, size_t indentation = 0) {
  bool end_copied = ends_line && line_end_follows(text + length, output);
  size_t copied = end_copied ? length + 1 + output.line_end : length;
  char* copy = reserve_text(output, copied);
  copy_blocks(copy, text, copied);
  if (converts_case(options)) {
    convert_case(copy + indentation, text + indentation, length - indentation, key, options, state);
  }
  if (options.echo_to_screen != 0) {
    copy_blocks(reserve_text(screen, length), copy, length);
    if (ends_line) put_line_end(screen);
  }
  if (ends_line && !end_copied) put_line_end(output);
}

// Writes characters of a line as they were read.
inline void write_as_read(const char* text, size_t length, bool ends_line,
                          const RunOptions& options, TextWriter& output, TextWriter& screen) {
  if (options.echo_to_screen != 0) {
    copy_blocks(reserve_text(screen, length), text, length);
    if (ends_line) put_line_end(screen);
  }
  copy_blocks(reserve_text(output, length), text, length);
  if (ends_line) put_line_end(output);
}

// What the sequence decides of a line from its start, before anything of
// it is written.
struct LineDecision {
  LineWay way;
  bool blank_before;  // under "+B", a blank line goes before it
  int64_t indent;     // columns of indentation written before its characters
};

// The decision on a line from its start (`text`, of which `blanks` are its
// leading blanks; for a long line, its head): the count, the key, and then
// the block rule, whether the line is dropped, written as read or
// formatted, its blank lines and its indentation. The key is left in `key`.
// Nothing is written.
[[gnu::always_inline]] inline LineDecision decide_line(const char* text, size_t length,
                                                       size_t blanks, LineKey& key,
                                                       const RunOptions& options,
                                                       FormatterState& state) {
  begin_line(state);
  make_line_key(text + blanks, length - blanks, key);
  // A TEXT block is the program's own output: its lines stay as they are.
  if (state.in_text_block != 0 && key.kind != KEY_ENDTEXT) return {LINE_AS_READ, false, 0};
  if (drop_if_blank(blanks == length, options, state)) return {LINE_DROPPED, false, 0};
  before_line(key, state);
  // Most lines are no keyword: their rule is taken here, without the switch.
  BlockSpacing spacing{false, false};
  if (key.kind == KEY_OTHER) {
    state.line_indent = state.block_level;
  } else {
    spacing = apply_block_rule(key, state);
  }
  if (spacing.after) mark_closer(state);
  // Deep levels are written at MAX_INDENT, so that unclosed blocks cannot
  // make the output grow with the square of the input.
  int64_t indent = state.line_indent < MAX_INDENT ? state.line_indent : MAX_INDENT;
  return {LINE_FORMATTED, spacing.before, indent};
}

// decide_line on an empty line where it drops it ("-b", outside a TEXT
// block): counted, then dropped as blank, with no key to build. False,
// with nothing done, for any other line.
[[gnu::always_inline]] inline bool drop_empty_line(size_t length, const RunOptions& options,
                                                   FormatterState& state) {
  if (length != 0 || options.drop_blank_lines == 0 || state.in_text_block != 0) return false;
  begin_line(state);
  return drop_if_blank(true, options, state);
}

// What goes out of a formatted line before its own characters: the blank
// line before it, its number and its indentation. A keyword's line is
// noted for the block problems here, with its number in the output once
// the blank line before it is out.
[[gnu::always_inline]] inline void write_line_start(const LineDecision& decision,
                                                    const LineKey& key, const RunOptions& options,
                                                    FormatterState& state, TextWriter& output,
                                                    TextWriter& screen) {
  // The switch first: without it the rule's wish, which differs from line
  // to line, is not even looked at.
  if (options.add_block_spacing != 0 && decision.blank_before) {
    blank_before(options, state, output, screen);
  }
  if (block_role(key.kind).role != NOT_IN_A_BLOCK && state.diagnostics != nullptr) {
    note_block_line(*state.diagnostics, key.kind, state.output_line_count);
  }
  show_number(options, state, screen);
  if (decision.indent > 0) write_spaces(decision.indent, options, output, screen);
}

// The sequence up to the line's own characters: decided, then written (of
// a line written as read, its number alone).
[[gnu::always_inline]] inline LineWay start_line(const char* text, size_t length, size_t blanks,
                                                 LineKey& key, const RunOptions& options,
                                                 FormatterState& state, TextWriter& output,
                                                 TextWriter& screen) {
  LineDecision decision = decide_line(text, length, blanks, key, options, state);
  if (decision.way == LINE_FORMATTED) {
    write_line_start(decision, key, options, state, output, screen);
  } else if (decision.way == LINE_AS_READ) {
    show_number(options, state, screen);
  }
  return decision.way;
}

// After the line's characters: a TEXT line opens its block, and a closer
// gets its blank line.
inline void end_line(const LineKey& key, const RunOptions& options, FormatterState& state,
                     TextWriter& output, TextWriter& screen) {
  after_line(key, state);
  blank_after_line(options, state, output, screen);
}

}  // namespace marqueth
