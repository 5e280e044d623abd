// The block rules: given the key of a line, move `block_level`, set the
// line's `line_indent`, keep `case_seen` and count openers and closers in
// `block_counters`. Unbalanced blocks are no error here; the level simply
// goes on, below zero if closers outnumber openers. The result says which
// blank lines the block spacing switch puts around the line.
#pragma once

#include "format/formatter_state.h"
#include "format/dbase/line_key.h"

namespace marqueth {

struct BlockSpacing {
  bool before;  // a blank line before the line
  bool after;   // a blank line after it (the line closes a block)
};

// Inline: the line loop takes the rule of a key without a call.
inline BlockSpacing apply_block_rule(const LineKey& key, FormatterState& state) {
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
