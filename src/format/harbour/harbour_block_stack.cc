#include "format/harbour/harbour_block_stack.h"

namespace marqueth {

static_assert(BLOCK_KIND_COUNT <= 32, "a kind of the language is a bit of kinds_pushed");

int64_t level_indent(const HarbourState& state, const HarbourSettings& settings, size_t depth) {
  int64_t body_step = settings.body_step > 0 ? settings.body_step : settings.indent_step;
  int64_t body = state.in_routine && !settings.flat_routines ? body_step : 0;
  size_t innermost = depth < HARBOUR_BLOCK_DEPTH ? depth : HARBOUR_BLOCK_DEPTH;
  int64_t shift = innermost > 0 ? state.block_shifts[innermost - 1] : 0;
  return body + static_cast<int64_t>(depth) * settings.indent_step + shift;
}

// Where a routine starts: column 0, or one step in for each namespace.
int64_t routine_column(const HarbourState& state, const HarbourSettings& settings) {
  size_t base = routine_base(state);
  int64_t shift = base > 0 && base <= HARBOUR_BLOCK_DEPTH ? state.block_shifts[base - 1] : 0;
  return static_cast<int64_t>(base) * settings.indent_step + shift;
}

// A new block's lines are shifted as those of the block around it.
void push_block(HarbourState& state, BlockKind kind, int64_t line_number, int64_t own_shift) {
  if (state.depth < HARBOUR_BLOCK_DEPTH) {
    if (kind < BLOCK_KIND_COUNT) state.kinds_pushed |= uint32_t{1} << kind;
    state.blocks[state.depth] = kind;
    state.block_lines[state.depth] = line_number;
    state.block_shifts[state.depth] =
        own_shift + (state.depth > 0 ? state.block_shifts[state.depth - 1] : 0);
  }
  ++state.depth;
}

size_t find_block(const HarbourState& state, BlockKind kind) {
  if (kind < BLOCK_KIND_COUNT && (state.kinds_pushed >> kind & 1) == 0) return NOT_OPEN;
  size_t known = state.depth < HARBOUR_BLOCK_DEPTH ? state.depth : HARBOUR_BLOCK_DEPTH;
  for (size_t i = known; i > 0; --i) {
    if (state.blocks[i - 1] == kind) return i - 1;
  }
  return NOT_OPEN;
}

// Harbour's TRY is BEGIN SEQUENCE under another name (hbcompat.ch and the
// GUI libraries' headers translate one into the other), so the middles and
// closers of either find the innermost of both.
size_t find_sequence_block(const HarbourState& state, BlockKind kind) {
  if (kind != BLOCK_SEQUENCE && kind != BLOCK_TRY) return find_block(state, kind);
  size_t sequence = find_block(state, BLOCK_SEQUENCE);
  size_t try_block = find_block(state, BLOCK_TRY);
  if (sequence == NOT_OPEN) return try_block;
  if (try_block == NOT_OPEN) return sequence;
  return sequence > try_block ? sequence : try_block;
}

size_t routine_base(const HarbourState& state) {
  size_t namespace_block = find_block(state, BLOCK_NAMESPACE);
  return namespace_block == NOT_OPEN ? 0 : namespace_block + 1;
}

size_t find_branching_block(const HarbourState& state) {
  size_t do_case = find_block(state, BLOCK_CASE);
  size_t switch_block = find_block(state, BLOCK_SWITCH);
  if (do_case == NOT_OPEN) return switch_block;
  if (switch_block == NOT_OPEN) return do_case;
  return do_case > switch_block ? do_case : switch_block;
}

}  // namespace marqueth
