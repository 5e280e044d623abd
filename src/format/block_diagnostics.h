// BlockDiagnostics: where a file's blocks go wrong, found as its lines are
// formatted. It keeps a stack of the open blocks (IF, DO WHILE, DO CASE)
// and notes, as values, each closer without an opener, each middle (ELSE,
// CASE, OTHERWISE) whose innermost open block is not its own, each closer
// of another block's kind, and at the end each opener never closed. A
// closer always closes the innermost block, as the indentation does.
//
// Memory is fixed: the stack holds OPEN_BLOCKS_TRACKED blocks and deeper
// ones are only counted (a closer of such a block is not checked, and such
// a block left open counts as a problem without a record); the first
// BLOCK_PROBLEMS_KEPT problems are kept and the rest only counted. A
// well-formed file has no problem. Nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/line_key.h"

namespace marqueth {

constexpr size_t OPEN_BLOCKS_TRACKED = 256;
constexpr size_t BLOCK_PROBLEMS_KEPT = 20;

enum BlockProblemKind : int {
  CLOSER_WITHOUT_OPENER,  // `key` closes, and no block is open
  MIDDLE_OUTSIDE_BLOCK,   // `key` is a middle and the innermost block is not its own
  CLOSER_OF_OTHER_KIND,   // `key` closes the innermost block, which is `open_key`'s
  OPENER_NEVER_CLOSED,    // `key` opened a block that was open at the end
};

struct BlockProblem {
  BlockProblemKind kind;
  int64_t line;       // the line of the closer, middle or opener
  KeyKind key;        // that line's keyword
  KeyKind open_key;   // the innermost block's opener, where the kind names one
  int64_t open_line;  // and its line
};

struct OpenBlock {
  KeyKind opener;  // KEY_IF, KEY_DO_WHILE or KEY_DO_CASE
  int64_t line;
};

struct BlockDiagnostics {
  OpenBlock open[OPEN_BLOCKS_TRACKED];
  int64_t depth;  // blocks open now, tracked or not
  BlockProblem kept[BLOCK_PROBLEMS_KEPT];
  int64_t problem_count;  // all problems found, kept or not
};

void start_block_diagnostics(BlockDiagnostics& diagnostics);

// How a key takes part in blocks, and the opener of its block.
enum BlockRole : int { NOT_IN_A_BLOCK, OPENS_A_BLOCK, MIDDLE_OF_A_BLOCK, CLOSES_A_BLOCK };
struct KeyBlockRole {
  BlockRole role;
  KeyKind opener;
};

inline KeyBlockRole block_role(KeyKind key) {
  switch (key) {
    case KEY_IF:
    case KEY_DO_WHILE:
    case KEY_DO_CASE:
      return {OPENS_A_BLOCK, key};
    case KEY_ELSE:
      return {MIDDLE_OF_A_BLOCK, KEY_IF};
    case KEY_CASE:
    case KEY_OTHERWISE:
      return {MIDDLE_OF_A_BLOCK, KEY_DO_CASE};
    case KEY_ENDIF:
      return {CLOSES_A_BLOCK, KEY_IF};
    case KEY_ENDDO:
      return {CLOSES_A_BLOCK, KEY_DO_WHILE};
    case KEY_ENDCASE:
      return {CLOSES_A_BLOCK, KEY_DO_CASE};
    default:
      return {NOT_IN_A_BLOCK, KEY_OTHER};
  }
}

// A line whose key is `key`, the line numbered `line`. Lines of other keys
// change nothing and may be passed or not. Out of line on purpose: the
// per-line sequence that calls it stays small enough to be inlined whole.
void note_block_line(BlockDiagnostics& diagnostics, KeyKind key, int64_t line);

// After the last line: the blocks still open become problems, outermost
// first.
void finish_block_diagnostics(BlockDiagnostics& diagnostics);

// The problems kept: the first min(problem_count, BLOCK_PROBLEMS_KEPT).
inline size_t kept_problem_count(const BlockDiagnostics& diagnostics) {
  return diagnostics.problem_count < static_cast<int64_t>(BLOCK_PROBLEMS_KEPT)
             ? static_cast<size_t>(diagnostics.problem_count)
             : BLOCK_PROBLEMS_KEPT;
}

}  // namespace marqueth
