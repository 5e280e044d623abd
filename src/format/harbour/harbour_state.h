// The harbour dialect's state: what its rules carry from one line of a
// file to the next (HarbourState), and the settings they read it with
// (HarbourSettings). The rules (harbour_rules.h), their block problems
// (harbour_problems.h) and the house style's reading of a file all work on
// this record; it holds the stack of open blocks, what a #if found for its
// #else branches, the scan of the current line and the file's own commands.
// HarbourState starts zero-initialised and lives for the whole file; its
// arrays are fixed, so that nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/block_kind.h"
#include "format/harbour/command_blocks.h"
#include "format/harbour/harbour_commands.h"
#include "format/harbour/harbour_scan.h"
#include "format/harbour/harbour_streams.h"
#include "format/harbour/kept_blanks.h"

namespace marqueth {

struct BlockDiagnostics;
struct StatementMemo;

// What the lines after the current one belong to.
enum HarbourCarry : int {
  CARRY_NONE,
  CARRY_CONTINUATION,   // the statement ended in ';'
  CARRY_COMMENT,        // inside /* */
  CARRY_TEXT,           // inside TEXT ... ENDTEXT
  CARRY_DUMP,           // inside #pragma BEGINDUMP ... ENDDUMP
  CARRY_MARKED_STRING,  // inside CCC's <<NAME>> ... <<NAME>> string
  CARRY_INLINE_C,       // inside the C code of HB_INLINE( ... ) { ... }
};

constexpr size_t HARBOUR_BLOCK_DEPTH = 128;

struct HarbourSettings {
  int64_t indent_step;
  bool flat_routines;
  bool blank_before_blocks;       // "+B": an opener's line gets a blank line before it
  BlockDiagnostics* diagnostics;  // where block problems go; nullptr: not looked for
  int64_t tab_width;              // the columns of a tab in the lines' blanks
  // The rest of the house style (house_style.h), each false for the default.
  bool case_indented;             // CASE one step in from DO CASE, its statements two
  bool return_at_routine;         // a routine's closing RETURN at the routine's column
  bool declarations_at_routine;   // LOCAL ... at the routine's column
  bool closer_at_opener;          // "} )" at the column of the code block's first line
  bool comments_keep_zero;        // a comment line at column 0 stays there
  int directive_column;           // a DirectiveColumn; unset is column 0
  int conditional_code;           // a ConditionalCode; unset is at the block's column
  bool sections_at_class;         // EXPORTED: ... at the CLASS line's column
  bool endclass_with_members;     // ENDCLASS one step in, at the members' column
  const CommandBlocks* commands;  // the file's command blocks; nullptr or none: no such blocks
  // Columns added to the statements of FOR and of a CASE beyond one step,
  // where the file lines them up after the word.
  int64_t for_shift;
  int64_t branch_shift;
  int64_t body_step;  // columns of a routine's body where not one step; 0: one step
  int64_t else_shift;  // columns from IF to its ELSE and ELSEIF, fewer than a step
};

struct HarbourCounters {
  int64_t opened[BLOCK_KIND_COUNT];
  int64_t closed[BLOCK_KIND_COUNT];
};

// The blocks as a #if found them: each #else or #elif branch starts from
// there again, since only one of the branches is compiled.
struct HarbourBranchStart {
  uint8_t blocks[HARBOUR_BLOCK_DEPTH];
  int64_t block_lines[HARBOUR_BLOCK_DEPTH];
  int64_t block_shifts[HARBOUR_BLOCK_DEPTH];
  size_t depth;
  bool in_routine;
  bool between_routines;
  HarbourCounters counters;
  bool never_compiled;  // #if 0, up to its #else or #endif
};

constexpr size_t HARBOUR_CONDITIONAL_DEPTH = 8;

// HarbourState::if_commands of an IF whose branches left different command
// blocks open, or none.
constexpr uint8_t IF_COMMANDS_DIFFER = 1;

struct HarbourState {
  // BlockKind, innermost last, or a command block (command_blocks.h).
  uint8_t blocks[HARBOUR_BLOCK_DEPTH];
  int64_t block_lines[HARBOUR_BLOCK_DEPTH];  // the line that opened each
  // Columns added to the lines inside each block, those of the blocks
  // around it included: a code block whose head ends a continued line
  // indents its statements from that line, wherever the line stands.
  int64_t block_shifts[HARBOUR_BLOCK_DEPTH];
  int64_t codeblock_shift;  // what a code block opened at the current line's end adds
  // For each IF open: the command block that every branch ended so far
  // left open right inside it (0 before a branch has ended,
  // IF_COMMANDS_DIFFER where they differ or one left none), and whether
  // its last branch is an ELSE. Where every branch of an IF with an ELSE
  // opens the same command block (DEFINE WINDOW with its clauses in each),
  // the lines after ENDIF stand in that block up to its closer.
  uint8_t if_commands[HARBOUR_BLOCK_DEPTH];
  bool if_else[HARBOUR_BLOCK_DEPTH];
  size_t depth;             // open blocks; those past the array have no kind
  // Bit k: a block of the language's kind k was ever put on the stack in
  // this text. The stack holds none of a kind whose bit is clear, so that
  // its finders need not look (most files open no NAMESPACE, no CLASS).
  uint32_t kinds_pushed;
  bool in_routine;          // inside a routine's body
  bool between_routines;    // a RETURN closed the routine's body
  bool routine_started;     // the line was a routine's first line
  bool under_routine_line;  // the line before was a routine's first line
  bool file_namespace;      // NAMESPACE name alone was seen, with no END yet
  int carry;                // a HarbourCarry, from the line before
  int next_carry;           // a HarbourCarry, where the line's start decides it
  bool carry_decided;       // next_carry holds; else the line's end decides
  int64_t base_columns;     // columns of blanks before the statement's first line
  int64_t base_indent;      // the indentation that line was given
  bool line_converts;       // the current line's code may change letter case
  bool line_is_directive;   // the current line is a preprocessor line
  HarbourScan scan;
  HarbourCounters counters;
  HarbourBranchStart branch_starts[HARBOUR_CONDITIONAL_DEPTH];
  size_t conditional_depth;     // open #if lines; those past the array are not followed
  size_t routine_conditionals;  // those open at the current routine's first line
  // The // or && comment that ends the current line, and that of the line
  // before: its column in the text read and in the text written; 0: none.
  int64_t comment_source;
  int64_t comment_column;
  int64_t above_source;
  int64_t above_column;
  int64_t line_shift;  // columns the current line moves by, its comment with it
  bool notes_comment;  // the current line's trailing comment is noted
  size_t scan_start;   // bytes of the line's text passed over before its scan
  // Bit n: the #if open at level n nests its code where the file does
  // (outside routines any; inside one, a #if written in from column 0).
  uint64_t nesting_ifs;
  HarbourStreamCommands streams;  // the commands besides TEXT whose lines up to ENDTEXT are text
  HarbourUserCommands commands;   // the file's rules that change a statement's blocks
  size_t inline_c_depth;          // open braces of the C code after HB_INLINE
  // The number of the current line in the output, for its problems and the
  // blocks it opens: the caller's count when the line starts, one more once
  // a blank line is put before it.
  int64_t line_number;
  // The settings of the text's options, made at its first line: the
  // options and the diagnostics stay the same for all of its lines.
  HarbourSettings settings;
  bool has_settings;
  // Where a first pass keeps the words of its statements for a second one,
  // or where the second takes them from (statement_memo.h); nullptr:
  // neither. The piece of a line the rules are given, and where it starts,
  // counted over the pieces before it (each with one byte for its end).
  StatementMemo* memo;
  const char* piece_text;
  uint64_t piece_at;
  uint64_t next_piece_at;
  KeptBlanks kept;  // where the file keeps its lines' columns (kept_blanks.h)
};

// The next line lies in a TEXT block, dumped or inline C or a <<NAME>> string: it is
// text, whose blank lines are kept.
inline bool harbour_line_is_text(const HarbourState& state) {
  return state.carry == CARRY_TEXT || state.carry == CARRY_DUMP ||
         state.carry == CARRY_MARKED_STRING || state.carry == CARRY_INLINE_C;
}

// A blank next line matters to the compiler and is never left out: it is
// text, or it ends a statement continued by ';' (without it the next line
// would join that statement).
inline bool harbour_blank_line_is_kept(const HarbourState& state) {
  return harbour_line_is_text(state) || state.carry == CARRY_CONTINUATION;
}

}  // namespace marqueth
