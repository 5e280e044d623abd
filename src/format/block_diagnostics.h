// BlockDiagnostics: where a file's blocks go wrong, found as its lines are
// formatted. It keeps a stack of the open dBase blocks (IF, DO WHILE, DO
// CASE) and notes, as values, each closer without an opener, each middle
// (ELSE, CASE, OTHERWISE) whose innermost open block is not its own, each
// closer of another block's kind, and at the end each opener never closed.
// A closer always closes the innermost block, as the indentation does. The
// harbour dialect follows its blocks on its own stack and adds its problems
// here (add_block_problem).
//
// Memory is fixed: the stack holds OPEN_BLOCKS_TRACKED blocks and deeper
// ones are only counted (a closer of such a block is not checked, and such
// a block left open counts as a problem without a record); the first
// BLOCK_PROBLEMS_KEPT problems are kept and the rest only counted. A
// well-formed file has no problem. Nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/block_kind.h"
#include "format/key_kind.h"

namespace marqueth {

constexpr size_t OPEN_BLOCKS_TRACKED = 256;
constexpr size_t BLOCK_PROBLEMS_KEPT = 20;

enum BlockProblemKind : int {
  CLOSER_WITHOUT_OPENER,  // `word` closes, and no `block` is open
  MIDDLE_OUTSIDE_BLOCK,   // `word` is a middle of `block`, which is not open (innermost)
  CLOSER_OF_OTHER_KIND,   // `word` closes `block`, opened on `open_line`, another kind's
  OPENER_NEVER_CLOSED,    // a `block` opened on `line` was left open
};

struct BlockProblem {
  BlockProblemKind kind;
  int64_t line;       // the line of the closer, middle or opener
  BlockWord word;     // the closer's or middle's word; WORD_NONE for an opener
  BlockKind block;    // the word's own block, or the block opened or closed
  int64_t open_line;  // for CLOSER_OF_OTHER_KIND, the line that opened `block`
};

struct OpenBlock {
  BlockKind kind;  // BLOCK_IF, BLOCK_WHILE or BLOCK_CASE
  int64_t line;
};

struct BlockDiagnostics {
  OpenBlock open[OPEN_BLOCKS_TRACKED];
  int64_t depth;  // blocks open now, tracked or not
  BlockProblem kept[BLOCK_PROBLEMS_KEPT];
  int64_t problem_count;  // all problems found, kept or not
};

void start_block_diagnostics(BlockDiagnostics& diagnostics);

// How a dBase key takes part in blocks, its block and its word.
enum BlockRole : int { NOT_IN_A_BLOCK, OPENS_A_BLOCK, MIDDLE_OF_A_BLOCK, CLOSES_A_BLOCK };
struct KeyBlockRole {
  BlockRole role;
  BlockKind block;
  BlockWord word;
};

inline KeyBlockRole block_role(KeyKind key) {
  switch (key) {
    case KEY_IF:
      return {OPENS_A_BLOCK, BLOCK_IF, WORD_NONE};
    case KEY_DO_WHILE:
      return {OPENS_A_BLOCK, BLOCK_WHILE, WORD_NONE};
    case KEY_DO_CASE:
      return {OPENS_A_BLOCK, BLOCK_CASE, WORD_NONE};
    case KEY_ELSE:
      return {MIDDLE_OF_A_BLOCK, BLOCK_IF, WORD_ELSE};
    case KEY_CASE:
      return {MIDDLE_OF_A_BLOCK, BLOCK_CASE, WORD_CASE};
    case KEY_OTHERWISE:
      return {MIDDLE_OF_A_BLOCK, BLOCK_CASE, WORD_OTHERWISE};
    case KEY_ENDIF:
      return {CLOSES_A_BLOCK, BLOCK_IF, WORD_ENDIF};
    case KEY_ENDDO:
      return {CLOSES_A_BLOCK, BLOCK_WHILE, WORD_ENDDO};
    case KEY_ENDCASE:
      return {CLOSES_A_BLOCK, BLOCK_CASE, WORD_ENDCASE};
    default:
      return {NOT_IN_A_BLOCK, BLOCK_KIND_COUNT, WORD_NONE};
  }
}

// A line whose key is `key`, the line numbered `line`. Lines of other keys
// change nothing and may be passed or not. Out of line on purpose: the
// per-line sequence that calls it stays small enough to be inlined whole.
void note_block_line(BlockDiagnostics& diagnostics, KeyKind key, int64_t line);

// After the last line: the blocks still open become problems, outermost
// first.
void finish_block_diagnostics(BlockDiagnostics& diagnostics);

// A problem found by a dialect that follows its blocks itself, and, for
// blocks past the depth it tracks, `count` problems without a record.
void add_block_problem(BlockDiagnostics& diagnostics, const BlockProblem& problem);
void count_block_problems(BlockDiagnostics& diagnostics, int64_t count);

// The problems kept: the first min(problem_count, BLOCK_PROBLEMS_KEPT).
inline size_t kept_problem_count(const BlockDiagnostics& diagnostics) {
  return diagnostics.problem_count < static_cast<int64_t>(BLOCK_PROBLEMS_KEPT)
             ? static_cast<size_t>(diagnostics.problem_count)
             : BLOCK_PROBLEMS_KEPT;
}

}  // namespace marqueth
