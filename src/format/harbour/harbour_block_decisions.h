// The harbour dialect's block decisions: what a statement's first words do
// to the blocks open before it (open one, close one, a middle of one, start
// a routine or a class) and where that puts the line (its indentation, its
// role, its blank lines under "+B"). A Decider works on the state and the
// decision of one line; the blocks that go wrong become block problems
// (harbour_problems.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/harbour/harbour_block_stack.h"
#include "format/harbour/harbour_rules.h"
#include "format/harbour/harbour_state.h"
#include "format/harbour/harbour_statement_words.h"

namespace marqueth {

struct Decider {
  HarbourState& state;
  const HarbourSettings& settings;
  HarbourLine& line;

  // The line's number in the output, once its blank line before is written.
  int64_t here() const;

  // A statement inside the blocks open: at their level.
  void statement();

  // At the top level of a routine's body.
  bool routine_level() const { return state.in_routine && state.depth == routine_base(state); }

  // A declaration or the closing RETURN: with the body, or at the
  // routine's column where the house style puts it there.
  void routine_line(HarbourRole role, bool at_routine);

  // Past the stack the blocks have no kind: a closer or a middle there is
  // taken as the innermost block's, unchecked.
  bool past_stack() const { return state.depth > HARBOUR_BLOCK_DEPTH; }

  // An opener stands at the level of the blocks around it and opens `kind`.
  void open(BlockKind kind);

  // A middle line (ELSE, CASE, RECOVER ...) stands at its block's opener;
  // the blocks still open inside that block end there.
  void branch(size_t block, BlockKind own, BlockWord word);

  // A closer of `kind` closes its block and the blocks left open inside it.
  void close(BlockKind kind, BlockWord word);

  // A branch of the IF at `block` ends: what it left open right inside
  // the IF goes to HarbourState::if_commands.
  void end_if_branch(size_t block);

  // END alone closes the innermost block, whatever it is.
  void close_innermost();

  // A routine's first line: at the routine's column, the blocks open before it ended.
  void routine();

  // Back to where routines start: the blocks inside the innermost namespace end.
  void leave_routine();

  // A class declaration stands outside every routine, like one; so does a
  // namespace.
  void open_outside_routines(BlockKind kind);

  // EXPORTED: and the like, one step in like the members, or at the
  // class's column.
  void section();

  // END followed by a word: END IF, END SEQUENCE, END NAMESPACE ...
  void end_word(const StatementWords& words);

  bool in_class() const { return find_block(state, BLOCK_CLASS) != NOT_OPEN; }

  // The closer of a command block open above the innermost block of the
  // language closes it and those open inside it; any other stays a
  // statement, so that a closer the file does not show as one changes
  // nothing.
  bool close_command(const char* text, size_t length, size_t start);

  // The innermost block of the language, past the command blocks open
  // inside it, where it is a statement's block (no code block's): an END
  // there closes it; else NOT_OPEN.
  size_t innermost_statement_block() const;

  // END and a word that names no block of the language nor one of the
  // file's command blocks, where the word is the innermost block's name
  // mistyped (END WIDTH in a WITH OBJECT): the compiler reads END and any
  // word as END (#command END <x> => end), so this closes that block.
  bool close_misspelt(const StatementWords& words, const char* text, size_t length, size_t start);

  // A plain statement that opens a known command block: never counted.
  void open_command(const char* text, size_t length, size_t start);

  // STATIC, INIT or EXIT followed by FUNCTION or PROCEDURE.
  bool names_routine(const StatementWords& words) const;

  // What the statement of `words` does to the blocks, and where it stands.
  void decide(const StatementWords& words);
};

// A closer or middle after a ';' whose block is not open cannot be a
// statement of a program that compiles: it is text in a command's argument
// that takes the rest of the line (#command X <*x*> => ...).
bool finds_its_block(const HarbourState& state, const StatementWords& words);

}  // namespace marqueth
