// The harbour dialect's rules: the indentation of each line of Clipper 5,
// Harbour or xHarbour code. A statement's place follows from its first
// words and the blocks open before it (a stack of block kinds, so that END
// closes whatever is open and a closer finds its opener through blocks left
// open inside it). Routines (FUNCTION, PROCEDURE, METHOD outside a CLASS,
// STATIC, INIT and EXIT ones) start at column 0 and close every open block,
// but inside an xHarbour namespace one step in for each, keeping those open;
// their bodies stand one step in, or at column 0 with `flat_routines`. Lines
// that are no statements of their own keep their offset from the line they
// belong to: the lines continuing a statement that ends in ';', the lines
// of a /* */ comment, of #pragma BEGINDUMP ... ENDDUMP and of the C code in
// HB_INLINE( ... ) { ... } up to its closing brace. The lines inside a TEXT
// block (or another text stream, harbour_streams.h) are the program's own
// output and stay exactly as they are.
// Class declarations stand at column 0 like routines. Preprocessor lines
// stand at column 0, and each #else branch starts from the blocks its #if
// found; comment lines stand at the level of the code around them, and at
// column 0 between routines (after a RETURN that ends a routine's body);
// a rule across the page at column 0 right under a routine's first line
// (the banner under its name) stays with the routine.
// Statements after a ';' on the same line move the blocks too, and a line
// ending in a code block's head {|x| opens a level up to its } line, one step
// in from that line.
// Where the blocks go wrong, the rules say so as block problems
// (harbour_problems.h), in the terms of the indentation they give: a
// closer or middle whose block is not open, the blocks that a closer, a
// middle, a routine or a class leaves open inside it, and those open at
// the end. END alone closes the innermost block, whatever it is.
//
// A line is decided from its start (start_harbour_line, which sees at least
// the line's first words), followed through all of its text, piece by piece
// (scan_harbour_line), and closed (end_harbour_line). HarbourState starts
// zero-initialised and lives for the whole file; nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/block_kind.h"
#include "format/harbour/command_blocks.h"
#include "format/harbour/harbour_commands.h"
#include "format/harbour/harbour_scan.h"
#include "format/harbour/harbour_streams.h"

namespace marqueth {

struct BlockDiagnostics;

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
  bool sections_at_class;         // EXPORTED: ... at the CLASS line's column
  const CommandBlocks* commands;  // the file's command blocks; nullptr or none: no such blocks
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

struct HarbourState {
  // BlockKind, innermost last, or a command block (command_blocks.h).
  uint8_t blocks[HARBOUR_BLOCK_DEPTH];
  int64_t block_lines[HARBOUR_BLOCK_DEPTH];  // the line that opened each
  // Columns added to the lines inside each block, those of the blocks
  // around it included: a code block whose head ends a continued line
  // indents its statements from that line, wherever the line stands.
  int64_t block_shifts[HARBOUR_BLOCK_DEPTH];
  int64_t codeblock_shift;  // what a code block opened at the current line's end adds
  size_t depth;             // open blocks; those past the array have no kind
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
  size_t conditional_depth;       // open #if lines; those past the array are not followed
  HarbourStreamCommands streams;  // the commands besides TEXT whose lines up to ENDTEXT are text
  HarbourUserCommands commands;   // the file's rules that change a statement's blocks
  size_t inline_c_depth;          // open braces of the C code after HB_INLINE
  // The number of the current line in the output, for its problems and the
  // blocks it opens: the caller's count when the line starts, one more once
  // a blank line is put before it.
  int64_t line_number;
};

// What a line is to the rules, for those that read a file's house style
// from where its lines stand.
enum HarbourRole : uint8_t {
  ROLE_CARRIED,           // no statement's first line: it keeps its offset (or is blank)
  ROLE_STATEMENT,         // a statement, an opener among them
  ROLE_ROUTINE,           // a routine's first line
  ROLE_CLASS,             // a class declaration's first line
  ROLE_BRANCH,            // ELSE, RECOVER, CATCH ... (not CASE)
  ROLE_CASE,              // CASE, OTHERWISE, DEFAULT
  ROLE_CLOSER,            // ENDIF, NEXT, END ...
  ROLE_DECLARATION,       // LOCAL ... at the top level of a routine
  ROLE_RETURN,            // RETURN at the top level of a routine
  ROLE_COMMENT,           // a comment line
  ROLE_DIRECTIVE,         // a preprocessor line
  ROLE_CODEBLOCK_END,     // the "}" line of a code block spanning lines
  ROLE_SECTION,           // EXPORTED:, HIDDEN: ... inside a class
  ROLE_BETWEEN_ROUTINES,  // a statement after a routine's closing RETURN: at the routine's column
};

// The decision on one line.
struct HarbourLine {
  int64_t indent;     // columns of indentation written before the line's text
  size_t text_start;  // bytes of the line's start left out (its blanks)
  // A line that keeps its offset from the statement it belongs to, moved
  // `shift` columns with it: its blanks keep their shape where they can.
  bool shifted;
  int64_t shift;
  bool spacing_before;  // an opener or a branch: a blank line before it under "+B"
  bool spacing_after;   // a closer: a blank line after it under "+B"
  uint8_t role;         // a HarbourRole
  size_t depth;         // the blocks open around the line's place (an opener's not counted)
  size_t conditionals;  // a preprocessor line's: the #if lines open around its place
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

// Decides a line from its first `length` bytes (the whole line, or at least
// its blanks and first words); the line feed is not among them.
HarbourLine start_harbour_line(HarbourState& state, const char* text, size_t length,
                               const HarbourSettings& settings);

// Follows the line's bytes from `text_start` on, in order, piece by piece;
// where `copy` is not null, code letters in it take `target_case`. The
// statements after a ';' add their problems to `diagnostics`, if not null.
void scan_harbour_line(HarbourState& state, const char* text, size_t length, char* copy,
                       char target_case, BlockDiagnostics* diagnostics);

// After the line's last byte: what the next line continues.
void end_harbour_line(HarbourState& state);

// After the file's last line: the blocks still open become problems.
void finish_harbour_blocks(HarbourState& state, BlockDiagnostics* diagnostics);

// All three on one whole line.
HarbourLine decide_harbour_line(HarbourState& state, const char* text, size_t length,
                                const HarbourSettings& settings);

}  // namespace marqueth
