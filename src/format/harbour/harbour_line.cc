#include "format/harbour/harbour_line.h"

#include <cstddef>
#include <cstring>

#include "format/block_diagnostics.h"
#include "format/dbase/line_steps.h"
#include "format/harbour/harbour_rules.h"
#include "format/harbour/house_style_reading.h"
#include "format/harbour/statement_memo.h"
#include "format/leading_blanks.h"
#include "scan/byte_scan.h"

namespace marqueth {

HarbourSettings harbour_settings(const RunOptions& options, BlockDiagnostics* diagnostics) {
  const HouseStyle& style = options.style;
  HarbourSettings settings{};
  settings.tab_width = style.tab_width > 0 ? style.tab_width : DEFAULT_TAB_WIDTH;
  // In tabs a level is one tab, unless a step is given or read.
  settings.indent_step = style.step > 0                           ? style.step
                         : style.indent_style == INDENT_WITH_TABS ? settings.tab_width
                                                                  : INDENT_STEP;
  settings.flat_routines = style.routine_bodies == BODIES_FLAT;
  settings.blank_before_blocks = options.add_block_spacing != 0;
  settings.diagnostics = diagnostics;
  settings.case_indented = style.case_column == CASE_INDENTED;
  settings.return_at_routine = style.return_column == RETURN_AT_ROUTINE;
  settings.declarations_at_routine = style.declaration_column == DECLARATIONS_AT_ROUTINE;
  settings.closer_at_opener = style.closer_column == CLOSER_AT_OPENER;
  settings.comments_keep_zero = style.comment_column == COMMENTS_KEEP_ZERO;
  settings.directive_column = style.directive_column;
  settings.conditional_code = style.conditional_code;
  settings.sections_at_class = style.section_column == SECTIONS_AT_CLASS;
  settings.endclass_with_members = style.endclass_column == ENDCLASS_WITH_MEMBERS;
  settings.commands = &style.commands;
  settings.body_step = style.body_offset;
  if (style.for_offset > 0) settings.for_shift = style.for_offset - settings.indent_step;
  if (style.branch_offset > 0) settings.branch_shift = style.branch_offset - settings.indent_step;
  if (style.else_offset > 0 && style.else_offset < settings.indent_step) {
    settings.else_shift = style.else_offset;
  }
  return settings;
}

namespace {

char harbour_target_case(const RunOptions& options) {
  if (options.to_lower != 0) return 'a';
  return options.to_upper != 0 ? 'A' : NO_CASE_CHANGE;
}

// Characters of the line: copied into the file's buffer, their keywords'
// letters changed there as the scan goes, then the same bytes to the screen
// under echo. `last_piece`: the line ends with these characters;
// `whole_line`: they are all of the line's. Where a whole line changes no
// case, the scan passes over its start at once (pass_over_plain_start).
void write_harbour_text(const char* text, size_t length, bool last_piece, bool whole_line,
                        bool ends_line, const RunOptions& options, FormatterState& state,
                        TextWriter& output, TextWriter& screen) {
  char* copy = reserve_text(output, length);
  copy_blocks(copy, text, length);
  char target_case = harbour_target_case(options);
  size_t passed = 0;
  HarbourState& harbour = *state.harbour;
  // A line the rules do not scan (TEXT and dump lines) is not passed over either.
  bool scanned = !harbour.carry_decided || harbour.line_converts;
  if (whole_line && target_case == NO_CASE_CHANGE && scanned) {
    passed = pass_over_plain_start(harbour.scan, text, length);
  }
  if (passed < length) {
    harbour.scan_start = passed;
    scan_harbour_line(harbour, text + passed, length - passed, copy + passed, target_case,
                      state.diagnostics);
  }
  if (last_piece) end_scan_line(harbour.scan, copy + length, target_case);
  if (options.echo_to_screen != 0) {
    copy_blocks(reserve_text(screen, length), copy, length);
    if (ends_line) put_line_end(screen);
  }
  if (ends_line) put_line_end(output);
}

// How the line's indentation is written: in the style's blanks, a moved line
// with the shape of its own where it can. Deep levels are written at
// MAX_INDENT columns, a tab counting its width, so that unclosed blocks cannot
// make the output grow with the square of the input.
// In a file that mixes tabs and spaces, a line indented the other way whose
// blanks stand at its level in that way's own step: its blanks as they are.
bool kept_the_other_way(const SourceLine& line, const HarbourLine& decision,
                        const HarbourSettings& settings, bool with_tabs, int64_t other_step,
                        Indentation& kept) {
  size_t blanks = decision.text_start;
  if (other_step <= 0 || decision.shifted || blanks == 0 || settings.indent_step <= 0) {
    return false;
  }
  if (decision.indent % settings.indent_step != 0) return false;
  char other = with_tabs ? ' ' : '\t';
  if (find_neither(line.text, blanks, other, other) != blanks) return false;
  int64_t count = static_cast<int64_t>(blanks);
  int64_t columns = with_tabs ? count : count * settings.tab_width;
  if (columns != decision.indent / settings.indent_step * other_step) return false;
  kept = with_tabs ? Indentation{0, count} : Indentation{count, 0};
  return true;
}

Indentation written_indentation(const SourceLine& line, const HarbourLine& decision,
                                const HarbourSettings& settings, bool with_tabs,
                                int64_t other_step) {
  Indentation kept{};
  if (kept_the_other_way(line, decision, settings, with_tabs, other_step, kept)) return kept;
  Indentation indentation =
      decision.shifted ? shifted_indentation(line.text, decision.text_start, decision.shift,
                                             decision.tabs_gained, settings.tab_width, with_tabs)
                       : indentation_of(decision.indent, settings.tab_width, with_tabs);
  if (indentation_columns(indentation, settings.tab_width) <= MAX_INDENT) return indentation;
  return indentation_of(MAX_INDENT, settings.tab_width, with_tabs);
}

// Blanks kept from a line before, written as they are. Not write_as_read:
// its blocks read past the bytes given, which the kept copy has no room for.
void write_blank_bytes(const char* blanks, size_t length, const RunOptions& options,
                       TextWriter& output, TextWriter& screen) {
  if (options.echo_to_screen != 0) put_text(screen, blanks, length);
  put_text(output, blanks, length);
}

// The statements whose blanks a neighbour at their level may take back. A
// routine's closing RETURN at column 0 is a habit of its own, and is kept.
bool follows_at_level(uint8_t role) { return role == ROLE_STATEMENT || role == ROLE_DECLARATION; }

// Where a file keeps its lines' columns, every byte of the line is written
// as it is; a statement at column 0 beside a neighbour a tab in at its level
// takes the neighbour's blanks back first (kept_blanks.h), and its continued
// lines move with it.
void take_back_kept_blanks(const SourceLine& line, const HarbourLine& decision, size_t blanks,
                           bool continued, bool with_tabs, KeptBlanks& kept,
                           const RunOptions& options, TextWriter& output, TextWriter& screen) {
  if (!with_tabs || blanks == line.length) return;
  if (continued) {
    if (kept.moves) write_blank_bytes(kept.before, kept.before_length, options, output, screen);
    return;
  }
  kept.moves = false;
  if (decision.role == ROLE_CARRIED || decision.role == ROLE_COMMENT ||
      decision.role == ROLE_DIRECTIVE) {
    return;
  }
  bool follows = follows_at_level(decision.role) && blanks <= KEPT_BLANKS_LONGEST;
  if (follows && kept.has_before && decision.indent == kept.before_indent &&
      lost_neighbour_blanks(blanks, kept.before, kept.before_length)) {
    kept.moves = true;
    write_blank_bytes(kept.before, kept.before_length, options, output, screen);
    return;
  }
  kept.has_before = follows;
  if (follows) {
    std::memcpy(kept.before, line.text, blanks);
    kept.before_length = blanks;
    kept.before_indent = decision.indent;
  }
}

// Up to the line's characters; false when the line is dropped. `start` is
// where its characters begin.
bool start_harbour_text(const SourceLine& line, const RunOptions& options, FormatterState& state,
                        TextWriter& output, TextWriter& screen, size_t& start) {
  begin_line(state);
  size_t blanks = find_neither(line.text, line.length, ' ', '\t');
  bool blank = blanks == line.length;
  bool droppable = !line.continues && !harbour_blank_line_is_kept(*state.harbour);
  if (droppable && drop_if_blank(blank, options, state)) return false;
  // The line's number without a blank line before it; the rules add that.
  state.harbour->line_number = state.output_line_count;
  HarbourState& harbour = *state.harbour;
  if (!harbour.has_settings) {
    harbour.settings = harbour_settings(options, state.diagnostics);
    harbour.has_settings = true;
  }
  const HarbourSettings& settings = harbour.settings;
  bool continued = harbour.carry == CARRY_CONTINUATION;
  HarbourLine decision =
      start_harbour_line_after_blanks(*state.harbour, line.text, line.length, blanks, settings);
  if (state.style_reading != nullptr) {
    size_t whole_length = line.length + (line.has_line_feed ? 1 : 0);
    note_line_start(*state.style_reading, *state.harbour, decision, line.text, line.length, blanks,
                    whole_length, !line.continues);
  }
  if (decision.spacing_before) blank_before(options, state, output, screen);
  if (decision.spacing_after) mark_closer(state);
  show_number(options, state, screen);
  // A file that shows no consistent style keeps every line's blanks.
  if (options.style.line_columns == LINE_COLUMNS_KEPT) {
    take_back_kept_blanks(line, decision, blanks, continued,
                          options.style.indent_style == INDENT_WITH_TABS, harbour.kept, options,
                          output, screen);
    start = 0;
    return true;
  }
  write_indentation(
      written_indentation(line, decision, settings, options.style.indent_style == INDENT_WITH_TABS,
                          options.style.minority_step),
      options, output, screen);
  start = decision.text_start;
  return true;
}

}  // namespace

void start_harbour_state(FormatterState& state, HarbourState& harbour) {
  // A few dozen KiB, zeroed in place rather than through a temporary. Most
  // of them are the blocks as each #if found them, which its line writes
  // whole before any #else or #endif reads them: those are left as they are.
  auto* bytes = reinterpret_cast<unsigned char*>(&harbour);
  constexpr size_t BRANCHES = offsetof(HarbourState, branch_starts);
  constexpr size_t AFTER_BRANCHES = offsetof(HarbourState, conditional_depth);
  static_assert(AFTER_BRANCHES == BRANCHES + sizeof harbour.branch_starts,
                "the #if lines' blocks stand alone");
  std::memset(bytes, 0, BRANCHES);
  std::memset(bytes + AFTER_BRANCHES, 0, sizeof harbour - AFTER_BRANCHES);
  state.harbour = &harbour;
}

void format_harbour_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                         LongLine& long_line, TextWriter& output, TextWriter& screen) {
  size_t start = 0;
  bool first_piece = !long_line.active;
  HarbourState& harbour = *state.harbour;
  // A memo spent for the pass is left: the rest of it reads every statement.
  if (harbour.memo != nullptr && statement_memo_spent(*harbour.memo)) harbour.memo = nullptr;
  if (harbour.memo != nullptr) {
    harbour.piece_text = line.text;
    harbour.piece_at = harbour.next_piece_at;
    harbour.next_piece_at += line.length + 1;
    // A line in pieces and those after it are not kept (statement_memo.h).
    if (line.continues || !first_piece) close_statement_memo(*harbour.memo);
  }
  if (first_piece && !start_harbour_text(line, options, state, output, screen, start)) return;
  long_line.active = line.continues;
  write_harbour_text(line.text + start, line.length - start, !line.continues,
                     first_piece && !line.continues, line.has_line_feed, options, state, output,
                     screen);
  if (line.continues) return;
  end_harbour_line(*state.harbour);
  if (state.style_reading != nullptr) note_line_end(*state.style_reading, *state.harbour);
  blank_after_line(options, state, output, screen);
}

void finish_harbour_text(const RunOptions&, FormatterState& state) {
  if (state.diagnostics == nullptr) return;
  finish_harbour_blocks(*state.harbour, state.diagnostics);
  finish_block_diagnostics(*state.diagnostics);
}

}  // namespace marqueth
