// The harbour dialect's stack of open blocks (in HarbourState): pushing a
// block, finding the innermost open block of a kind, and the columns that a
// depth of blocks and the routine around them give a line. A block past
// the stack's fixed depth is counted but has no kind; the finders see only
// the blocks within it, and NOT_OPEN says none was found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/block_kind.h"
#include "format/harbour/harbour_state.h"

namespace marqueth {

constexpr size_t NOT_OPEN = ~static_cast<size_t>(0);

// The columns of a line inside `depth` blocks: the routine's body, a step
// for each block, and the shift of the innermost.
int64_t level_indent(const HarbourState& state, const HarbourSettings& settings, size_t depth);

// The blocks that routines start inside: the namespaces open around them.
size_t routine_base(const HarbourState& state);

// Where a routine starts: column 0, or one step in for each namespace.
int64_t routine_column(const HarbourState& state, const HarbourSettings& settings);

// A new block's lines are shifted as those of the block around it.
void push_block(HarbourState& state, BlockKind kind, int64_t line_number, int64_t own_shift);

// The position of the innermost open block of `kind`, or NOT_OPEN.
size_t find_block(const HarbourState& state, BlockKind kind);

// As find_block, with TRY and BEGIN SEQUENCE one block to each other's
// middles and closers.
size_t find_sequence_block(const HarbourState& state, BlockKind kind);

// The innermost DO CASE or SWITCH.
size_t find_branching_block(const HarbourState& state);

}  // namespace marqueth
