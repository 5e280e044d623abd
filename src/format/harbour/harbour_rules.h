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
// the end. END alone closes the innermost block, whatever it is. The
// compiler reads END and any one word as END too (#command END <x> => end),
// but the program's headers may make `END word` a command of their own
// (END WINDOW): END with a word closes the innermost block only where the
// word is that block's name mistyped (END WIDTH, END FI) and no command
// block of the file closes with it.
//
// A line is decided from its start (start_harbour_line, which sees at least
// the line's first words), followed through all of its text, piece by piece
// (scan_harbour_line), and closed (end_harbour_line), on the dialect's state
// (harbour_state.h). The statement's words (harbour_statement_words.h), the
// blocks they open and close (harbour_block_decisions.h, on the stack of
// harbour_block_stack.h) and the preprocessor's lines (harbour_directives.h)
// each have a file of their own; this one follows a line through them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/harbour/harbour_state.h"

namespace marqueth {

struct BlockDiagnostics;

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
  int64_t tabs_gained;  // by that statement's first line, written in tabs
  bool spacing_before;  // an opener or a branch: a blank line before it under "+B"
  bool spacing_after;   // a closer: a blank line after it under "+B"
  uint8_t role;         // a HarbourRole
  bool opens_if;        // a #if, #ifdef or #ifndef line
  size_t depth;         // the blocks open around the line's place (an opener's not counted)
  size_t conditionals;  // a preprocessor line's: the #if lines open around its place
};

// its blanks and first words); the line feed is not among them.
HarbourLine start_harbour_line(HarbourState& state, const char* text, size_t length,
                               const HarbourSettings& settings);

// start_harbour_line for a caller that has counted the line's leading
// blanks and tabs already: `blanks` of them.
HarbourLine start_harbour_line_after_blanks(HarbourState& state, const char* text, size_t length,
                                            size_t blanks, const HarbourSettings& settings);

// Follows the line's bytes from `text_start` on, in order, piece by piece;
// where `copy` is not null, code letters in it take `target_case`. The
// statements after a ';' add their problems to `diagnostics`, if not null.
void scan_harbour_line(HarbourState& state, const char* text, size_t length, char* copy,
                       char target_case, BlockDiagnostics* diagnostics);

// After the line's last byte: what the next line continues.
void end_harbour_line(HarbourState& state);

// After the file's last line: the blocks still open become problems.
void finish_harbour_blocks(HarbourState& state, BlockDiagnostics* diagnostics);

}  // namespace marqueth
