#include "format/format_line.h"

#include <cstring>

#include "format/block_rules.h"
#include "format/case_conversion.h"
#include "format/harbour_rules.h"
#include "format/line_head.h"
#include "format/line_key.h"
#include "format/line_output.h"
#include "textio/byte_scan.h"
#include "textio/text_writer.h"

namespace marqueth {

namespace {

// The helpers on every line's path are forced inline: left as calls, they
// cost a tenth of the run's instructions.

// Writes characters of one line to one writer, the first `convert` of them
// in the switches' letter case, and its line end where `ends_line`. The case
// is changed in the writer's copy, so the line itself is never stored to.
[[gnu::always_inline]] inline void put_converted(TextWriter& writer, const char* text,
                                                 size_t length, size_t convert, bool ends_line,
                                                 const RunOptions& options) {
  char* copy = reserve_text(writer, length);
  copy_blocks(copy, text, length);
  if (convert > 0) change_case(copy, convert, options);
  if (ends_line) put_line_end(writer);
}

// Writes characters of one line: converted, then echoed, then to the file.
// Without a case switch the conversion is skipped outright; the equals-sign
// and TEXT states it keeps change nothing else.
[[gnu::always_inline]] inline void write_text(const char* text, size_t length, bool ends_line,
                                              const RunOptions& options, FormatterState& state,
                                              TextWriter& output, TextWriter& screen) {
  size_t convert =
      converts_case(options) ? convertible_prefix(text, length, state.key, options, state) : 0;
  if (options.echo_to_screen != 0) put_converted(screen, text, length, convert, ends_line, options);
  put_converted(output, text, length, convert, ends_line, options);
}

void write_spaces(int64_t count, const RunOptions& options, TextWriter& output,
                  TextWriter& screen) {
  echo_spaces(options, count, screen);
  put_spaces(output, count);
}

// Once the key is known: the block rule, the blank line before, the number
// and the indentation.
[[gnu::always_inline]] inline void write_line_start(const RunOptions& options,
                                                    FormatterState& state, TextWriter& output,
                                                    TextWriter& screen) {
  BlockSpacing spacing = apply_block_rule(state.key, state);
  if (spacing.before) blank_before(options, state, output, screen);
  if (spacing.after) mark_closer(state);
  show_number(options, state, screen);
  if (state.line_indent > 0) write_spaces(state.line_indent, options, output, screen);
}

// The words of the key as they stood in the line, for a line whose head
// came in more than one piece.
void write_kept_head(const RunOptions& options, FormatterState& state, TextWriter& output,
                     TextWriter& screen) {
  const LineHead& head = state.head;
  write_text(head.first_word, head.first_word_length, false, options, state, output, screen);
  if (head.spaces_after_do > 0) {
    write_spaces(static_cast<int64_t>(head.spaces_after_do), options, output, screen);
  }
  write_text(head.second_word, head.second_word_length, false, options, state, output, screen);
}

size_t count_leading_blanks(const SourceLine& line) {
  return find_neither(line.text, line.length, ' ', '\t');
}

// The usual case, a line that comes whole in one piece: the same steps as
// below, with the key's words found where they stand.
void format_whole_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                       TextWriter& output, TextWriter& screen) {
  begin_line(state);
  state.after_equals = 0;
  size_t blanks = count_leading_blanks(line);
  if (drop_if_blank(line, blanks, options, state)) return;
  make_key_in_place(line.text + blanks, line.length - blanks, state.key);
  write_line_start(options, state, output, screen);
  write_text(line.text + blanks, line.length - blanks, line.has_line_feed, options, state, output,
             screen);
  after_line(state.key, state);
  blank_after_line(options, state, output, screen);
}

// The harbour dialect: the same steps, with the line placed by its own
// rules and the case of its code changed as its scan goes.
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

void format_harbour_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                         TextWriter& output, TextWriter& screen) {
  size_t start = 0;
  if (state.line_stage == LINE_START) {
    begin_line(state);
    if (!line.continues && drop_if_blank(line, count_leading_blanks(line), options, state)) {
      return;
    }
    HarbourLine decision =
        start_harbour_line(state.harbour, line.text, line.length, harbour_settings(options));
    if (decision.spacing_before) blank_before(options, state, output, screen);
    if (decision.spacing_after) mark_closer(state);
    show_number(options, state, screen);
    if (decision.indent > 0) write_spaces(decision.indent, options, output, screen);
    start = decision.text_start;
    state.line_stage = LINE_BODY;
  }
  write_harbour_text(line.text + start, line.length - start, line.has_line_feed, options, state,
                     output, screen);
  if (line.continues) return;
  end_harbour_line(state.harbour);
  blank_after_line(options, state, output, screen);
  state.line_stage = LINE_START;
}

}  // namespace

void format_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                 TextWriter& output, TextWriter& screen) {
  if (options.dialect == DIALECT_HARBOUR) {
    format_harbour_line(line, options, state, output, screen);
    return;
  }
  if (state.line_stage == LINE_START && !line.continues) {
    format_whole_line(line, options, state, output, screen);
    return;
  }
  constexpr size_t NO_HEAD_START = SOURCE_LINE_SIZE;
  size_t position = 0;
  size_t head_start = NO_HEAD_START;  // where the head began, if in this piece
  if (state.line_stage == LINE_START) {
    begin_line(state);
    state.after_equals = 0;
    state.line_stage = LINE_LEADING_BLANKS;
  }
  if (state.line_stage == LINE_LEADING_BLANKS) {
    size_t blanks = count_leading_blanks(line);
    if (blanks == line.length && line.continues) return;  // the blanks go on
    if (drop_if_blank(line, blanks, options, state)) {
      state.line_stage = LINE_START;
      return;
    }
    position = blanks;
    head_start = blanks;
    start_head(state.head);
    state.line_stage = LINE_HEAD;
  }
  if (state.line_stage == LINE_HEAD) {
    position += feed_head(state.head, line.text + position, line.length - position);
    if (state.head.stage != HEAD_COMPLETE) {
      if (line.continues) return;  // the words of the key go on
      finish_head(state.head);
    }
    make_key_from_head(state.head, state.key);
    write_line_start(options, state, output, screen);
    // Usually the whole head is in this piece and goes out with the rest.
    if (head_start != NO_HEAD_START) {
      position = head_start;
    } else {
      write_kept_head(options, state, output, screen);
    }
    state.line_stage = LINE_BODY;
  }
  write_text(line.text + position, line.length - position, line.has_line_feed, options, state,
             output, screen);
  if (line.continues) return;
  after_line(state.key, state);
  blank_after_line(options, state, output, screen);
  state.line_stage = LINE_START;
}

}  // namespace marqueth
