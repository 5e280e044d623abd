// The harbour dialect's block problems, from its own stack of blocks
// (HarbourState), into BlockDiagnostics. Each call names the problem's
// line; `diagnostics` may be null, and then nothing is noted. Blocks past
// the stack's depth have no kind or line and are only counted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/block_kind.h"
#include "format/harbour/harbour_state.h"

namespace marqueth {

// `word` closes or is a middle of a `block` that is not open.
void note_closer_without_opener(BlockDiagnostics* diagnostics, BlockWord word, BlockKind block,
                                int64_t line);
void note_middle_outside(BlockDiagnostics* diagnostics, BlockWord word, BlockKind block,
                         int64_t line);

// The blocks open from position `from` of the stack to the innermost are
// ended by `word` on `line`, which belongs to a block further out.
void note_blocks_cut(const HarbourState& state, BlockDiagnostics* diagnostics, size_t from,
                     BlockWord word, int64_t line);

// The blocks open from position `from` to the innermost are left open for
// good (a routine starts, or the file ends), outermost first.
void note_blocks_left_open(const HarbourState& state, BlockDiagnostics* diagnostics, size_t from);

}  // namespace marqueth
