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

BlockSpacing apply_block_rule(const LineKey& key, FormatterState& state);

}  // namespace marqueth
