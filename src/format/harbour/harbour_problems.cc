/*
 * Turns blocks of the harbour stack into problem records. A closer or middle without its block
 * gives one record, while cut and unclosed blocks share one walk from a given position inwards,
 * which records blocks whose kind and line are stored and adds the deeper ones as a bare count.
 * The stack is only read here, so a caller must report before it lowers the depth.
 */
#include "format/harbour/harbour_problems.h"

#include "format/block_diagnostics.h"

namespace marqueth {

namespace {

// The end of the stack positions that hold a kind and a line.
size_t tracked_end(const HarbourState& state) {
  return state.depth < HARBOUR_BLOCK_DEPTH ? state.depth : HARBOUR_BLOCK_DEPTH;
}

// The blocks from position `from` on that lie past them, only counted.
int64_t untracked_count(const HarbourState& state, size_t from) {
  // With a depth 3 past HARBOUR_BLOCK_DEPTH, a `from` of 0 counts 3 and a `from` one past it
  // counts 2.
  size_t start = from > HARBOUR_BLOCK_DEPTH ? from : HARBOUR_BLOCK_DEPTH;
  return state.depth > start ? static_cast<int64_t>(state.depth - start) : 0;
}

void note_each(const HarbourState& state, BlockDiagnostics* diagnostics, size_t from,
               BlockProblem problem) {
  if (diagnostics == nullptr) return;
  for (size_t index = from; index < tracked_end(state); ++index) {
    // The language's closers end a library's command blocks without a word.
    if (is_command_block(state.blocks[index])) continue;
    problem.block = static_cast<BlockKind>(state.blocks[index]);
    problem.open_line = state.block_lines[index];
    // An unclosed block is reported at its own opener; a cut one keeps the line of the word that
    // cut it.
    if (problem.kind == OPENER_NEVER_CLOSED) problem.line = problem.open_line;
    add_block_problem(*diagnostics, problem);
  }
  count_block_problems(*diagnostics, untracked_count(state, from));
}

}  // namespace

void note_closer_without_opener(BlockDiagnostics* diagnostics, BlockWord word, BlockKind block,
                                int64_t line) {
  if (diagnostics != nullptr) {
    add_block_problem(*diagnostics, {CLOSER_WITHOUT_OPENER, line, word, block, 0});
  }
}

void note_middle_outside(BlockDiagnostics* diagnostics, BlockWord word, BlockKind block,
                         int64_t line) {
  if (diagnostics != nullptr) {
    add_block_problem(*diagnostics, {MIDDLE_OUTSIDE_BLOCK, line, word, block, 0});
  }
}

void note_blocks_cut(const HarbourState& state, BlockDiagnostics* diagnostics, size_t from,
                     BlockWord word, int64_t line) {
  // For each block, note_each overwrites BLOCK_IF and the last 0 with the stored kind and opening
  // line.
  note_each(state, diagnostics, from, {CLOSER_OF_OTHER_KIND, line, word, BLOCK_IF, 0});
}

void note_blocks_left_open(const HarbourState& state, BlockDiagnostics* diagnostics, size_t from) {
  note_each(state, diagnostics, from, {OPENER_NEVER_CLOSED, 0, WORD_NONE, BLOCK_IF, 0});
}

}  // namespace marqueth
