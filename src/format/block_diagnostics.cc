/*
 * Follows the opening and closing of blocks line by line and turns mismatches into records.
 * start_block_diagnostics must come first, since it sets the two counts that index the arrays;
 * then note_block_line takes the lines in order, and finish_block_diagnostics reports what is
 * still open. Lines that fit the tracked stack are settled inside note_block_line, and the rest go
 * to open_block, close_block or check_middle.
 */
#include "format/block_diagnostics.h"

namespace marqueth {

namespace {

// The innermost open block, or nullptr where none is open or it lies
// deeper than the stack tracks.
const OpenBlock* innermost(const BlockDiagnostics& diagnostics) {
  if (diagnostics.depth == 0 || diagnostics.depth > static_cast<int64_t>(OPEN_BLOCKS_TRACKED)) {
    return nullptr;
  }
  return &diagnostics.open[diagnostics.depth - 1];
}

void open_block(BlockDiagnostics& diagnostics, BlockKind kind, int64_t line) {
  if (diagnostics.depth < static_cast<int64_t>(OPEN_BLOCKS_TRACKED)) {
    diagnostics.open[diagnostics.depth] = {kind, line};
  }
  // Counted even when nothing was stored, so that the closer of an untracked block takes back its
  // own opener and the tracked entries come up again at the right depth.
  ++diagnostics.depth;
}

void close_block(BlockDiagnostics& diagnostics, KeyBlockRole role, int64_t line) {
  // The depth stays at 0 here, so a stray closer cannot make it negative and the next opener still
  // gets index 0.
  if (diagnostics.depth == 0) {
    add_block_problem(diagnostics, {CLOSER_WITHOUT_OPENER, line, role.word, role.block, 0});
    return;
  }
  const OpenBlock* block = innermost(diagnostics);
  // With depth 0 ruled out above, a null block can only be one too deep to be tracked; it is
  // closed unjudged.
  if (block != nullptr && block->kind != role.block) {
    add_block_problem(diagnostics,
                      {CLOSER_OF_OTHER_KIND, line, role.word, block->kind, block->line});
  }
  --diagnostics.depth;
}

void check_middle(BlockDiagnostics& diagnostics, KeyBlockRole role, int64_t line) {
  // innermost gives nullptr both for no block and for one too deep. This return takes out the
  // second case, so a null below means a middle with nothing open, which is a problem.
  if (diagnostics.depth > static_cast<int64_t>(OPEN_BLOCKS_TRACKED)) return;
  const OpenBlock* block = innermost(diagnostics);
  if (block != nullptr && block->kind == role.block) return;
  add_block_problem(diagnostics, {MIDDLE_OUTSIDE_BLOCK, line, role.word, role.block, 0});
}

}  // namespace

void add_block_problem(BlockDiagnostics& diagnostics, const BlockProblem& problem) {
  if (diagnostics.problem_count < static_cast<int64_t>(BLOCK_PROBLEMS_KEPT)) {
    diagnostics.kept[diagnostics.problem_count] = problem;
  }
  ++diagnostics.problem_count;
}

void count_block_problems(BlockDiagnostics& diagnostics, int64_t count) {
  diagnostics.problem_count += count;
}

void start_block_diagnostics(BlockDiagnostics& diagnostics) {
  diagnostics.depth = 0;
  diagnostics.problem_count = 0;
}

void note_block_line(BlockDiagnostics& diagnostics, KeyKind key, int64_t line) {
  KeyBlockRole role = block_role(key);
  if (role.role == NOT_IN_A_BLOCK) return;
  int64_t depth = diagnostics.depth;
  // The usual lines find their block where it should be.
  if (role.role == OPENS_A_BLOCK && depth < static_cast<int64_t>(OPEN_BLOCKS_TRACKED)) {
    diagnostics.open[depth] = {role.block, line};
    diagnostics.depth = depth + 1;
    return;
  }
  bool own_block_innermost = depth > 0 && depth <= static_cast<int64_t>(OPEN_BLOCKS_TRACKED) &&
                             diagnostics.open[depth - 1].kind == role.block;
  if (own_block_innermost && role.role != OPENS_A_BLOCK) {
    if (role.role == CLOSES_A_BLOCK) diagnostics.depth = depth - 1;
    return;
  }
  switch (role.role) {
    case OPENS_A_BLOCK:
      open_block(diagnostics, role.block, line);
      break;
    case CLOSES_A_BLOCK:
      close_block(diagnostics, role, line);
      break;
    case MIDDLE_OF_A_BLOCK:
      check_middle(diagnostics, role, line);
      break;
    case NOT_IN_A_BLOCK:
      break;
  }
}

void finish_block_diagnostics(BlockDiagnostics& diagnostics) {
  // With 306 blocks open, 256 have entries to report and the other 50 are added as a bare count.
  int64_t tracked = diagnostics.depth < static_cast<int64_t>(OPEN_BLOCKS_TRACKED)
                        ? diagnostics.depth
                        : static_cast<int64_t>(OPEN_BLOCKS_TRACKED);
  for (int64_t index = 0; index < tracked; ++index) {
    const OpenBlock& block = diagnostics.open[index];
    add_block_problem(diagnostics, {OPENER_NEVER_CLOSED, block.line, WORD_NONE, block.kind, 0});
  }
  // The untracked ones are counted only.
  count_block_problems(diagnostics, diagnostics.depth - tracked);
  diagnostics.depth = 0;
}

}  // namespace marqueth
