#include "format/harbour/harbour_rules.h"

#include <cstring>

#include "format/ascii_text.h"
#include "format/harbour/harbour_block_decisions.h"
#include "format/harbour/harbour_block_stack.h"
#include "format/harbour/harbour_directives.h"
#include "format/harbour/harbour_problems.h"
#include "format/harbour/harbour_statement_words.h"
#include "format/house_style.h"
#include "format/leading_blanks.h"

namespace marqueth {

namespace {

// Where only the blocks are wanted, not a line's place, any step will do.
constexpr int64_t INDENT_STEP_FOR_BLOCKS_ONLY = 1;

// A line that belongs to the statement, comment or block before it keeps
// its offset from that statement's first line; unmoved, it keeps its very
// blanks, and so does a blank line.
HarbourLine offset_line(const HarbourState& state, const HarbourSettings& settings,
                        const char* text, size_t length, size_t blanks) {
  HarbourLine line{};
  int64_t shift = state.base_indent - state.base_columns;
  if (shift == 0 || blanks == length) return line;
  int64_t indent = blank_columns(text, blanks, settings.tab_width) + shift;
  line.indent = indent > 0 ? indent : 0;
  line.text_start = blanks;
  line.shifted = true;
  line.shift = shift;
  // Both columns start a line's indentation, its tabs first.
  line.tabs_gained =
      state.base_indent / settings.tab_width - state.base_columns / settings.tab_width;
  return line;
}

bool is_line_comment(const char* text, size_t length, size_t start) {
  char c = text[start];
  if (c == '*') return true;
  if (start + 1 < length &&
      ((c == '/' && text[start + 1] == '/') || (c == '&' && text[start + 1] == '&'))) {
    return true;
  }
  // NOTE is the one word of a comment line: any other first letter is code,
  // and so is any other word (nCount), told by its first four bytes.
  if ((c & ~0x20) != 'N' || length - start < 4 || !upper_word_is(text, start, start + 4, "NOTE")) {
    return false;
  }
  size_t position = start;
  return read_word(text, length, position) == HW_NOTE &&
         (position >= length || is_blank(text[position]));
}

// A comment that is a rule across the page, "*-----*" or "//=====": its
// marker, then one character of - = * # ~ _ + repeated, blanks around it.
constexpr size_t FEWEST_RULE_BYTES = 8;
bool is_banner(const char* text, size_t length, size_t start) {
  size_t position = start;
  while (position < length &&
         (text[position] == '*' || text[position] == '/' || text[position] == '&')) {
    ++position;
  }
  position = skip_blanks(text, length, position);
  if (position >= length) return length - start >= FEWEST_RULE_BYTES;  // "**********"
  char rule = text[position];
  if (rule == 0 || std::strchr("-=*#~_+", rule) == nullptr) return false;
  size_t rule_start = position;
  while (position < length && text[position] == rule) ++position;
  size_t rule_length = position - rule_start;
  while (position < length &&
         (is_blank(text[position]) || text[position] == '*' || text[position] == '/')) {
    ++position;
  }
  return position == length && rule_length >= FEWEST_RULE_BYTES;
}

HarbourLine start_statement(HarbourState& state, const char* text, size_t length, size_t blanks,
                            const HarbourSettings& given) {
  // The blocks of code never compiled are followed, for its lines' places,
  // but their problems are none of the program's.
  HarbourSettings unseen;
  bool seen =
      given.diagnostics == nullptr || state.conditional_depth == 0 || !never_compiled_here(state);
  if (!seen) {
    unseen = given;
    unseen.diagnostics = nullptr;
  }
  const HarbourSettings& settings = seen ? given : unseen;
  HarbourLine line{};
  line.text_start = blanks;
  state.base_columns = blank_columns(text, blanks, settings.tab_width);
  char first = text[blanks];
  if (first == '#') {
    // Preprocessor names are case-sensitive: such lines keep their letters.
    state.line_converts = false;
    state.line_is_directive = true;
    line.role = ROLE_DIRECTIVE;
    line.depth = state.depth;
    Conditional conditional = conditional_of(text, length, blanks);
    // #endif stands where its #if did, #if where the code around it does.
    line.opens_if = conditional == CONDITIONAL_IF;
    if (conditional == CONDITIONAL_IF) note_nesting(state, conditional, state.base_columns);
    if (conditional != CONDITIONAL_ENDIF) {
      line.indent = directive_indent(state, settings, conditional);
      line.conditionals = conditional_levels(state, conditional);
    }
    follow_conditional(state, conditional,
                       conditional == CONDITIONAL_IF && is_if_zero(text, length, blanks));
    if (conditional == CONDITIONAL_ENDIF) {
      line.indent = directive_indent(state, settings, conditional);
      line.conditionals = conditional_levels(state, conditional);
      note_nesting(state, conditional, state.base_columns);
    }
    learn_stream_command(state.streams, text, length, blanks);
    learn_define(state.scan, text, length, blanks);
    learn_user_command(state.commands, text, length, blanks);
    if (matches_pragma(text, length, blanks, "BEGINDUMP")) {
      state.next_carry = CARRY_DUMP;
      state.carry_decided = true;
    } else if (matches_pragma(text, length, blanks, "__TEXT") ||
               matches_pragma(text, length, blanks, "__STREAM") ||
               matches_pragma(text, length, blanks, "__CSTREAM")) {
      // What the TEXT command becomes: the lines up to ENDTEXT are text.
      state.next_carry = CARRY_TEXT;
      state.carry_decided = true;
    }
    state.base_indent = line.indent;
    return line;
  }
  Decider decider{state, settings, line};
  bool comment = is_line_comment(text, length, blanks);
  if (comment || (first == '/' && blanks + 1 < length && text[blanks + 1] == '*')) {
    if (comment) state.scan.mode = SCAN_LINE_COMMENT;
    start_statement_case(state.scan, {0, CLAUSES_NONE, false, false});
    line.role = ROLE_COMMENT;
    decider.statement();
    if (state.between_routines) line.indent = routine_column(state, settings);
    if (blanks == 0 && settings.comments_keep_zero) line.indent = 0;
    if (blanks == 0 && state.under_routine_line && is_banner(text, length, blanks)) {
      line.indent = routine_column(state, settings);
    }
    // A comment that heads the next branch or closer (CASE, ELSE, ENDIF)
    // stands with it, one step out from the code: it stays there.
    if (!state.between_routines && state.depth > routine_base(state) && state.base_columns > 0 &&
        state.base_columns == level_indent(state, settings, state.depth - 1)) {
      line.indent = state.base_columns;
    }
  } else if (first == '}' && find_block(state, BLOCK_CODEBLOCK) != NOT_OPEN) {
    // The end of a code block's statements stands with them, or with the
    // line that opened it.
    line.role = ROLE_CODEBLOCK_END;
    start_statement_case(state.scan, {0, CLAUSES_NONE, true, false});
    decider.statement();
    size_t code_block = find_block(state, BLOCK_CODEBLOCK);
    if (settings.closer_at_opener && code_block < HARBOUR_BLOCK_DEPTH) {
      line.indent = level_indent(state, settings, code_block + 1) - settings.indent_step;
    }
    note_blocks_cut(state, settings.diagnostics, code_block + 1, WORD_CODEBLOCK_END,
                    state.line_number);
    state.depth = code_block;
  } else {
    StatementCase statement_case{};
    StatementWords written{};
    StatementWords words = compiled_words(state, text, length, blanks, statement_case, written);
    start_statement_case(state.scan, statement_case);
    bool routine_level = state.in_routine && state.depth == routine_base(state);
    bool after_routine = state.between_routines && routine_level;
    bool commands =
        settings.commands != nullptr && settings.commands->count > 0 && !words.is_variable;
    bool closed = (commands && decider.close_command(text, length, blanks)) ||
                  decider.close_misspelt(words, text, length, blanks);
    if (!closed) {
      size_t depth = state.depth;
      decider.decide(words);
      if (commands && line.role == ROLE_STATEMENT && state.depth == depth) {
        decider.open_command(text, length, blanks);
      }
    }
    bool file_wide = after_routine && state.depth == routine_base(state) &&
                     (line.role == ROLE_STATEMENT || line.role == ROLE_DECLARATION);
    if (file_wide) {
      // REQUEST, ANNOUNCE, STATIC ... after a routine's closing RETURN belong
      // to the file, as the comments there do.
      line.role = ROLE_BETWEEN_ROUTINES;
      line.indent = routine_column(state, settings);
    } else {
      state.between_routines = words.first == HW_RETURN && !words.is_variable && routine_level;
    }
    bool stream = written.first == HW_TEXT
                      ? !written.is_variable
                      : written.first == HW_NONE && opens_text_stream(state.streams, text, length,
                                                                      blanks, written.first_end);
    if (stream) {
      state.next_carry = CARRY_TEXT;
      state.carry_decided = true;
    }
  }
  if (line.role == ROLE_ROUTINE) {
    state.routine_conditionals = state.conditional_depth;
  } else if (state.conditional_depth == 0 || settings.conditional_code <= IF_CODE_FLAT) {
    // Nothing to nest: the common case, at once.
  } else if (keeps_nested_column(state, settings, state.conditional_depth)) {
    line.indent = state.base_columns;
  } else if (!(line.role == ROLE_COMMENT && blanks == 0 && settings.comments_keep_zero)) {
    // Code under #if lines the file nests it by, a step for each.
    auto nested = static_cast<int64_t>(nested_levels(state, settings, state.conditional_depth));
    line.indent += nested * settings.indent_step;
  }
  state.line_number = decider.here();
  state.base_indent = line.indent;
  return line;
}

bool is_text_end(const char* text, size_t length, size_t blanks) {
  if (blanks < length && text[blanks] == '#') {
    return matches_pragma(text, length, blanks, "__ENDTEXT");
  }
  size_t position = blanks;
  return read_word(text, length, position) == HW_ENDTEXT;
}

// A statement after a ';' on the same line moves the blocks but not the
// line, which its first statement has placed: FOR ... ; ? i ; NEXT.
void follow_statement_after_separator(HarbourState& state, const char* text, size_t length,
                                      size_t position, BlockDiagnostics* diagnostics) {
  size_t start = skip_blanks(text, length, position);
  if (start >= length || starts_comment(text, length, start)) return;
  StatementCase statement_case{};
  StatementWords written{};
  StatementWords words = compiled_words(state, text, length, start, statement_case, written);
  // What follows a command of unknown syntax may be its text: keep it.
  if (!state.scan.statement_case.keeps_all) start_statement_case(state.scan, statement_case);
  switch (words.first) {
    case HW_FUNCTION:
    case HW_PROCEDURE:
    case HW_METHOD:
    case HW_STATIC:
    case HW_INIT:
    case HW_CLASS:
    case HW_CREATE:
    case HW_TEXT:
      return;  // no routine, class or TEXT block starts inside a line
    default:
      break;
  }
  if (!finds_its_block(state, words)) return;
  HarbourLine ignored{};
  HarbourSettings any_step{};
  any_step.indent_step = INDENT_STEP_FOR_BLOCKS_ONLY;
  any_step.diagnostics = diagnostics;
  any_step.tab_width = DEFAULT_TAB_WIDTH;
  Decider{state, any_step, ignored}.decide(words);
}

}  // namespace

namespace {

HarbourLine start_line_of(HarbourState& state, const char* text, size_t length, size_t blanks,
                          const HarbourSettings& settings) {
  int carry = state.carry;
  state.under_routine_line = state.routine_started;
  state.routine_started = false;
  state.carry_decided = false;
  state.codeblock_shift = 0;
  // The lines that continue a preprocessor line are part of it.
  state.line_is_directive = carry == CARRY_CONTINUATION && state.line_is_directive;
  state.line_converts = !state.line_is_directive;
  start_scan_line(state.scan, carry == CARRY_CONTINUATION || carry == CARRY_MARKED_STRING);
  // A string's lines are its own: they keep their very blanks; the scan
  // finds where it ends and the code after it.
  if (carry == CARRY_MARKED_STRING) return HarbourLine{};
  if (carry == CARRY_INLINE_C) {
    state.inline_c_depth = follow_c_braces(text, length, state.inline_c_depth);
    state.next_carry = state.inline_c_depth > 0 ? CARRY_INLINE_C : CARRY_NONE;
    state.carry_decided = true;
    state.line_converts = false;
    return offset_line(state, settings, text, length, blanks);
  }
  if (carry == CARRY_TEXT || carry == CARRY_DUMP) {
    bool ends = carry == CARRY_TEXT ? is_text_end(text, length, blanks)
                                    : blanks < length && text[blanks] == '#' &&
                                          matches_pragma(text, length, blanks, "ENDDUMP");
    state.next_carry = ends ? CARRY_NONE : carry;
    state.carry_decided = true;
    state.line_converts = carry == CARRY_TEXT && ends;
    if (state.line_converts) start_statement_case(state.scan, {1, CLAUSES_NONE, false, false});
    // A text line is what the program prints: its blanks are part of it.
    if (carry == CARRY_TEXT && !ends) return HarbourLine{};
    return offset_line(state, settings, text, length, blanks);
  }
  if (blanks == length) {
    // A blank line ends a continued statement; inside a comment it is kept.
    if (carry == CARRY_COMMENT) return offset_line(state, settings, text, length, blanks);
    state.next_carry = CARRY_NONE;
    state.carry_decided = true;
    state.scan.mode = SCAN_CODE;
    HarbourLine line{};
    line.text_start = blanks;
    return line;
  }
  if (carry == CARRY_COMMENT) return offset_line(state, settings, text, length, blanks);
  if (carry == CARRY_CONTINUATION) {
    if (state.line_is_directive) continue_user_command(state.commands, text, length, blanks);
    HarbourLine line = offset_line(state, settings, text, length, blanks);
    int64_t column =
        line.indent == 0 ? blank_columns(text, blanks, settings.tab_width) : line.indent;
    int64_t beyond = column - level_indent(state, settings, state.depth);
    if (beyond > 0) state.codeblock_shift = beyond;
    return line;
  }
  return start_statement(state, text, length, blanks, settings);
}

// A comment line at the column where the line above's comment starts
// ("x := 1   // note", then "// more" under it) is that comment's next line:
// it stays under it, wherever the line above goes.
void keep_under_comment_above(HarbourState& state, const HarbourLine& line, const char* text,
                              size_t length) {
  state.above_source = state.comment_source;
  state.above_column = state.comment_column;
  state.comment_source = 0;
  state.comment_column = 0;
  state.notes_comment = false;
  state.scan_start = 0;
  if (line.role == ROLE_CARRIED) return;
  // The rules counted the line's blanks as they started its statement.
  int64_t source = state.base_columns;
  if (line.role != ROLE_COMMENT) {
    state.notes_comment = true;
    state.line_shift = line.indent - source;
    return;
  }
  size_t start = line.text_start;
  bool trailing_kind = start + 1 < length && ((text[start] == '/' && text[start + 1] == '/') ||
                                              (text[start] == '&' && text[start + 1] == '&'));
  if (!trailing_kind) return;
  state.comment_source = source;
  state.comment_column = line.indent;
}

}  // namespace

HarbourLine start_harbour_line(HarbourState& state, const char* text, size_t length,
                               const HarbourSettings& settings) {
  return start_harbour_line_after_blanks(state, text, length, skip_blanks(text, length, 0),
                                         settings);
}

HarbourLine start_harbour_line_after_blanks(HarbourState& state, const char* text, size_t length,
                                            size_t blanks, const HarbourSettings& settings) {
  HarbourLine line = start_line_of(state, text, length, blanks, settings);
  keep_under_comment_above(state, line, text, length);
  if (state.comment_source > 0 && state.comment_source == state.above_source) {
    line.indent = state.above_column;
    state.comment_column = line.indent;
    state.base_indent = line.indent;
  }
  return line;
}

void scan_harbour_line(HarbourState& state, const char* text, size_t length, char* copy,
                       char target_case, BlockDiagnostics* diagnostics) {
  start_scan_piece(state.scan);
  if (state.carry_decided) {
    // TEXT and dump lines are never scanned; a blank line needs no scan.
    if (!state.line_converts) return;
  }
  char* converted = state.line_converts ? copy : nullptr;
  size_t position = 0;
  while (position < length) {
    size_t followed =
        scan_harbour_text(state.scan, text + position, length - position,
                          converted != nullptr ? converted + position : nullptr, target_case);
    if (state.scan.mode == SCAN_LINE_COMMENT && state.notes_comment) {
      // The first piece's comment: where the scan found it, past the blanks.
      int64_t offset = static_cast<int64_t>(state.scan_start + position + state.scan.comment_start);
      state.comment_source = state.base_columns + offset;
      state.comment_column = state.comment_source + state.line_shift;
      state.notes_comment = false;
    }
    position += followed;
    if (position < length && !state.line_is_directive) {
      follow_statement_after_separator(
          state, text, length, position,
          state.conditional_depth > 0 && never_compiled_here(state) ? nullptr : diagnostics);
    }
  }
}

void end_harbour_line(HarbourState& state) {
  if (state.scan.ends_in_codeblock_header && !state.line_is_directive && !state.carry_decided) {
    push_block(state, BLOCK_CODEBLOCK, state.line_number, state.codeblock_shift);
  }
  if (state.carry_decided) {
    state.carry = state.next_carry;
  } else if (state.scan.saw_inline && state.scan.ends_in_brace && !state.line_is_directive &&
             (state.scan.mode == SCAN_CODE || state.scan.mode == SCAN_LINE_COMMENT)) {
    state.carry = CARRY_INLINE_C;
    state.inline_c_depth = 1;
  } else if (state.scan.mode == SCAN_BLOCK_COMMENT) {
    state.carry = CARRY_COMMENT;
  } else if (state.scan.mode == SCAN_MARKED_STRING) {
    state.carry = CARRY_MARKED_STRING;
  } else {
    state.carry = state.scan.ends_in_semicolon ? CARRY_CONTINUATION : CARRY_NONE;
  }
  if (state.scan.mode != SCAN_BLOCK_COMMENT && state.scan.mode != SCAN_MARKED_STRING) {
    state.scan.mode = SCAN_CODE;
  }
}

void finish_harbour_blocks(HarbourState& state, BlockDiagnostics* diagnostics) {
  note_blocks_left_open(state, diagnostics, 0);
  state.depth = 0;
}

}  // namespace marqueth
