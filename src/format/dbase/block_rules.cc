/*
 * Turns a line's key into its indentation and the level for the lines after it. Block openers
 * stand at the old level and raise it for what follows, closers lower it first and stand at the
 * result, and a DO CASE leaves the raising to its first CASE. The state carries over, so lines
 * must come in order, each once.
 */
#include "format/dbase/block_rules.h"

namespace marqueth {

BlockSpacing apply_block_rule(const LineKey& key, FormatterState& state) {
  int64_t old_level = state.block_level;
  BlockCounters& counters = state.block_counters;
  switch (key.kind) {
    case KEY_DO_WHILE:
      state.block_level = old_level + INDENT_STEP;
      state.line_indent = old_level;
      ++counters.do_while_count;
      return {true, false};
    case KEY_ENDDO:
      state.block_level = old_level - INDENT_STEP;
      state.line_indent = state.block_level;
      ++counters.enddo_count;
      return {false, true};
    case KEY_IF:
      state.block_level = old_level + INDENT_STEP;
      state.line_indent = old_level;
      ++counters.if_count;
      return {true, false};
    case KEY_ENDIF:
      state.block_level = old_level - INDENT_STEP;
      state.line_indent = state.block_level;
      ++counters.endif_count;
      return {false, true};
    case KEY_ELSE:
      // Stands one step out, level with its IF, while the level itself stays for the statements
      // below.
      state.line_indent = old_level - INDENT_STEP;
      return {false, false};
    case KEY_DO_CASE:
      state.line_indent = old_level;
      state.case_seen = 0;
      ++counters.do_case_count;
      return {true, false};
    case KEY_CASE:
    case KEY_OTHERWISE:
      // Only the first CASE of a DO CASE opens the level of its statements.
      if (state.case_seen == 0) state.block_level = old_level + INDENT_STEP;
      // From level 3 the first CASE raises the level to 6 and stands at 3; a later one finds 6 and
      // stands at 3 too.
      state.line_indent = state.block_level - INDENT_STEP;
      state.case_seen = 1;
      return {true, false};
    case KEY_ENDCASE:
      state.block_level = old_level - INDENT_STEP;
      state.line_indent = state.block_level;
      ++counters.endcase_count;
      return {true, true};
    case KEY_TEXT:
      state.line_indent = old_level;
      return {true, false};
    case KEY_ENDTEXT:
      state.line_indent = old_level;
      return {false, true};
    case KEY_AT:
    case KEY_OTHER:
      break;
  }
  state.line_indent = old_level;
  return {false, false};
}

}  // namespace marqueth
