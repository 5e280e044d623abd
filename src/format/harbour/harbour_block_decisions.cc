/*
 * Turns the first words of a statement into changes to the stack of open blocks and into the
 * indent, depth, role and spacing of its line. decide() hands the line to an opener, middle,
 * closer, routine start or plain statement, and these share the stack in HarbourState, which lasts
 * from line to line. Placement reads state.depth and state.in_routine, so an opener is placed
 * before its block is pushed and a closer after its block is popped. Command blocks sit on the
 * same stack but stay out of the opened and closed counters.
 */
#include "format/harbour/harbour_block_decisions.h"

#include "format/harbour/harbour_block_words.h"
#include "format/harbour/harbour_problems.h"

namespace marqueth {

int64_t Decider::here() const {
  // Reads line.spacing_before, so a caller sets that flag first: with blank_before_blocks on, an
  // opener at line_number 10 is recorded at 11.
  return state.line_number + (line.spacing_before && settings.blank_before_blocks ? 1 : 0);
}

void Decider::statement() {
  line.indent = level_indent(state, settings, state.depth);
  line.depth = state.depth;
  // Only a carried role is replaced; a role set before the call, such as ROLE_CLOSER or
  // ROLE_CLASS, survives.
  if (line.role == ROLE_CARRIED) line.role = ROLE_STATEMENT;
}

void Decider::routine_line(HarbourRole role, bool at_routine) {
  line.role = role;
  statement();
  if (at_routine) line.indent = routine_column(state, settings);
}

void Decider::open(BlockKind kind) {
  statement();
  // The slots of if_commands and if_else are reused by depth, so a new IF clears what an earlier
  // one left there. An IF past the stack has no slot.
  if (kind == BLOCK_IF && state.depth < HARBOUR_BLOCK_DEPTH) {
    state.if_commands[state.depth] = 0;
    state.if_else[state.depth] = false;
  }
  line.spacing_before = true;
  // Where CASE stands one step in, the whole of the block does; the
  // statements of a FOR or a CASE lined up after the word stand further.
  bool branches = kind == BLOCK_CASE || kind == BLOCK_SWITCH;
  int64_t shift = kind == BLOCK_FOR ? settings.for_shift : 0;
  // With branch_shift 2, indent_step 4 and case_indented set, the shift is 6; push_block adds the
  // shift of the block around it.
  if (branches) shift = settings.branch_shift + (settings.case_indented ? settings.indent_step : 0);
  push_block(state, kind, here(), shift);
  ++state.counters.opened[kind];
}

void Decider::branch(size_t block, BlockKind own, BlockWord word) {
  if (line.role == ROLE_CARRIED) line.role = ROLE_BRANCH;
  if (past_stack()) {
    line.indent = level_indent(state, settings, state.depth - 1);
    line.depth = state.depth - 1;
    return;
  }
  if (block == NOT_OPEN) {
    note_middle_outside(settings.diagnostics, word, own, here());
    return statement();
  }
  if (own == BLOCK_IF) {
    // Must run before the depth is lowered below, since it compares state.depth with the block's
    // position to see what the branch left open.
    end_if_branch(block);
    state.if_else[block] = word == WORD_ELSE;
  }
  note_blocks_cut(state, settings.diagnostics, block + 1, word, here());
  // The block itself stays open and those inside it go. For block 1 the depth becomes 2: this line
  // stands at level 1, the statements after it at level 2.
  state.depth = block + 1;
  line.indent = level_indent(state, settings, block);
  line.depth = block;
  if (line.role == ROLE_CASE && settings.case_indented) line.indent += settings.indent_step;
  // Some teams stand ELSE off its IF; the statements after it stay a step
  // in from IF.
  if (own == BLOCK_IF) line.indent += settings.else_shift;
}

void Decider::close(BlockKind kind, BlockWord word) {
  line.role = ROLE_CLOSER;
  size_t block = find_sequence_block(state, kind);
  bool found = false;
  uint8_t carried = 0;
  if (past_stack()) {
    // One level goes and no kind is compared; blocks past the stack were counted but never
    // recorded.
    --state.depth;
  } else if (block != NOT_OPEN) {
    found = true;
    if (kind == BLOCK_IF) {
      end_if_branch(block);
      // Without an ELSE some path may skip every branch, so nothing is carried. With one, every
      // branch must have left the same command block open.
      if (state.if_else[block] && is_command_block(state.if_commands[block])) {
        carried = state.if_commands[block];
      }
    }
    note_blocks_cut(state, settings.diagnostics, block + 1, word, here());
    state.depth = block;
    // Cleared before statement() below, because level_indent would otherwise add the routine's
    // body step to the closer.
    if (kind == BLOCK_NAMESPACE) state.in_routine = false;
  } else {
    note_closer_without_opener(settings.diagnostics, word, kind, here());
  }
  statement();
  // Some teams close a class at its members' column, one step in.
  if (kind == BLOCK_CLASS && found && settings.endclass_with_members) {
    // The class is already popped, but lowering the depth does not erase its entry in
    // block_shifts, which level_indent reads here.
    line.indent = level_indent(state, settings, block + 1);
  }
  ++state.counters.closed[kind];
  line.spacing_after = true;
  // The command block that each branch opened goes on after the IF.
  if (carried != 0) push_block(state, static_cast<BlockKind>(carried), here(), 0);
}

// Callers rule out past_stack() first, which keeps the read of state.blocks[inside] within the
// array. A branch counts only when exactly one block, a command block, is open above the IF. The
// first branch sets the value, as 0 means none seen yet; a later branch that differs turns it into
// IF_COMMANDS_DIFFER, and it then stays so.
void Decider::end_if_branch(size_t block) {
  size_t inside = block + 1;
  uint8_t left = state.depth == inside + 1 && is_command_block(state.blocks[inside])
                     ? state.blocks[inside]
                     : IF_COMMANDS_DIFFER;
  uint8_t& seen = state.if_commands[block];
  seen = seen == 0 || seen == left ? left : IF_COMMANDS_DIFFER;
}

void Decider::close_innermost() {
  line.role = ROLE_CLOSER;
  // END alone is the language's: it ends the command blocks on its way.
  while (state.depth > 0 && state.depth <= HARBOUR_BLOCK_DEPTH &&
         is_command_block(state.blocks[state.depth - 1])) {
    --state.depth;
  }
  if (state.depth == 0 && state.file_namespace) {
    // xHarbour ends the file's NAMESPACE name with END; CCC never does.
    state.file_namespace = false;
    return statement();
  }
  if (state.depth == 0) {
    note_closer_without_opener(settings.diagnostics, WORD_END, ANY_BLOCK, here());
    return statement();
  }
  --state.depth;
  // From one block past the stack, the depth drops to HARBOUR_BLOCK_DEPTH, where no kind is
  // recorded, so nothing is counted.
  if (state.depth < HARBOUR_BLOCK_DEPTH) {
    ++state.counters.closed[state.blocks[state.depth]];
    if (state.blocks[state.depth] == BLOCK_NAMESPACE) state.in_routine = false;
  }
  statement();
  line.spacing_after = true;
}

void Decider::routine() {
  leave_routine();
  line.indent = routine_column(state, settings);
  line.depth = state.depth;
  line.role = ROLE_ROUTINE;
  state.in_routine = true;
  state.routine_started = true;
}

// With NAMESPACE, IF and FOR open, the base is 1 and the depth falls from 3 to 1; with no
// namespace it falls to 0. The blocks are reported while the stack still holds them.
void Decider::leave_routine() {
  size_t base = routine_base(state);
  note_blocks_left_open(state, settings.diagnostics, base);
  state.depth = base;
  state.in_routine = false;
}

void Decider::open_outside_routines(BlockKind kind) {
  leave_routine();
  line.role = ROLE_CLASS;
  open(kind);
}

void Decider::section() {
  line.role = ROLE_SECTION;
  statement();
  size_t class_block = find_block(state, BLOCK_CLASS);
  // Only where the class is the innermost block: at depth 1 with a step of 4, the label moves from
  // column 4 to 0.
  if (settings.sections_at_class && class_block != NOT_OPEN && class_block + 1 == state.depth) {
    line.indent = level_indent(state, settings, class_block);
    line.depth = class_block;
  }
}

void Decider::end_word(const StatementWords& words) {
  if (!words.has_second) return close_innermost();
  if (words.second_is_namespace) return close(BLOCK_NAMESPACE, WORD_END);
  for (const EndName& name : END_NAMES) {
    if (name.word != words.second) continue;
    // END IF is END to the compiler: it closes the innermost block, an IF
    // or not (a loop closed with END IF compiles). With none open, or in a
    // code block's own lines, it is a problem named after its word.
    if (name.only_end && innermost_statement_block() != NOT_OPEN) return close_innermost();
    return close(name.block, WORD_END);
  }
  // END of a command's own block, such as END WINDOW: the program's
  // headers make it a command.
  return statement();
}

bool Decider::close_command(const char* text, size_t length, size_t start) {
  char word[COMMAND_WORD_MAX + 1];
  if (past_stack() || !command_closer_word(text, length, start, word)) return false;
  // Walks down from the top and stops at the first block of the language. With IF, A, B open,
  // where A and B are command blocks, A's closer passes over B, matches A and sets the depth to 1,
  // dropping both.
  for (size_t i = state.depth; i > 0 && is_command_block(state.blocks[i - 1]); --i) {
    if (!pair_closes_with(*settings.commands, state.blocks[i - 1] - COMMAND_BLOCK_BASE, word)) {
      continue;
    }
    state.depth = i - 1;
    line.role = ROLE_CLOSER;
    statement();
    return true;
  }
  return false;
}

size_t Decider::innermost_statement_block() const {
  if (past_stack()) return NOT_OPEN;
  for (size_t i = state.depth; i > 0; --i) {
    uint8_t kind = state.blocks[i - 1];
    if (is_command_block(kind)) continue;
    // A code block hides the blocks around it: an END inside it must not close one of those.
    return kind == BLOCK_CODEBLOCK ? NOT_OPEN : i - 1;
  }
  return NOT_OPEN;
}

bool Decider::close_misspelt(const StatementWords& words, const char* text, size_t length,
                             size_t start) {
  if (words.first != HW_END || words.is_variable || !words.has_second || names_end_block(words)) {
    return false;
  }
  if (past_stack() || state.depth == 0) return false;
  uint8_t innermost = state.blocks[state.depth - 1];
  // Past this test close_innermost() has no command blocks to drop on its way, so it closes just
  // the block whose name is compared below.
  if (is_command_block(innermost)) return false;
  char word[COMMAND_WORD_MAX + 1];
  if (!end_and_word(text, length, start, word)) return false;
  if (settings.commands != nullptr && closes_some_pair(*settings.commands, word)) return false;
  for (const BlockName& name : BLOCK_NAMES) {
    if (name.block == innermost && misspells(word, name.name)) {
      close_innermost();
      return true;
    }
  }
  return false;
}

// Needs settings.commands to be set, unlike close_misspelt, which accepts null. A full stack takes
// no command block, so each one pushed has a recorded kind. The pair's index is stored as an
// offset from COMMAND_BLOCK_BASE, which close_command subtracts again. The line itself is not
// placed here.
void Decider::open_command(const char* text, size_t length, size_t start) {
  if (state.depth >= HARBOUR_BLOCK_DEPTH) return;
  int pair = command_opener(*settings.commands, text, length, start);
  if (pair < 0) return;
  push_block(state, static_cast<BlockKind>(COMMAND_BLOCK_BASE + pair), here(), 0);
}

bool Decider::names_routine(const StatementWords& words) const {
  return words.second == HW_FUNCTION || words.second == HW_PROCEDURE;
}

void Decider::decide(const StatementWords& words) {
  if (words.is_variable) return statement();
  if (const BlockLine* entry = block_line_of(words.first)) {
    if (entry->closes) return close(entry->block, entry->name);
    return branch(find_sequence_block(state, entry->block), entry->block, entry->name);
  }
  switch (words.first) {
    case HW_IF:
      return words.then_statement ? statement() : open(BLOCK_IF);
    case HW_DO:
      if (words.second == HW_WHILE) return open(BLOCK_WHILE);
      if (words.second == HW_CASE) return open(BLOCK_CASE);
      return statement();
    case HW_WHILE:
      return open(BLOCK_WHILE);
    case HW_CASE:
    case HW_OTHERWISE:
      line.spacing_before = true;
      line.role = ROLE_CASE;
      // The block found may be a SWITCH; BLOCK_CASE serves only to name the problem when neither
      // kind is open.
      return branch(find_branching_block(state), BLOCK_CASE,
                    words.first == HW_CASE ? WORD_CASE : WORD_OTHERWISE);
    case HW_DEFAULT:
      if (!words.alone) return statement();
      line.spacing_before = true;
      line.role = ROLE_CASE;
      return branch(find_block(state, BLOCK_SWITCH), BLOCK_SWITCH, WORD_DEFAULT);
    case HW_ENDCASE:
      line.spacing_before = true;
      return close(BLOCK_CASE, WORD_ENDCASE);
    case HW_FOR:
      return open(BLOCK_FOR);
    case HW_SWITCH:
      return open(BLOCK_SWITCH);
    case HW_BEGIN:
      // CCC writes a sequence as BEGIN alone.
      return words.second == HW_SEQUENCE || words.alone ? open(BLOCK_SEQUENCE) : statement();
    case HW_TRY:
      return words.alone ? open(BLOCK_TRY) : statement();
    case HW_WITH:
      // WITH NAMESPACE x: a section of code that names x's members alone.
      return words.second == HW_OBJECT || words.second_is_namespace ? open(BLOCK_WITH)
                                                                    : statement();
    case HW_CLASS:
      // Inside a class the word is a plain statement, so the class already open is not ended by
      // leave_routine().
      return words.has_second && !in_class() ? open_outside_routines(BLOCK_CLASS) : statement();
    case HW_CREATE:
      return words.second == HW_CLASS ? open_outside_routines(BLOCK_CLASS) : statement();
    case HW_END:
      return end_word(words);
    case HW_FUNCTION:
    case HW_PROCEDURE:
      return words.has_second || words.named_on_next_line ? routine() : statement();
    case HW_METHOD:
      // Inside a class METHOD declares a member; outside one it starts a routine and ends the
      // blocks before it.
      return words.has_second && !in_class() ? routine() : statement();
    case HW_STATIC:
      // Tested before the declaration case, since STATIC FUNCTION starts a routine even at the top
      // level of another's body.
      if (names_routine(words)) return routine();
      if (routine_level()) return routine_line(ROLE_DECLARATION, settings.declarations_at_routine);
      return statement();
    case HW_INIT:
    case HW_EXIT:
      return names_routine(words) ? routine() : statement();
    case HW_RETURN:
      if (routine_level()) return routine_line(ROLE_RETURN, settings.return_at_routine);
      return statement();
    default:
      // No block is pushed for this, so the depth is unchanged; the flag lets a later END at depth
      // 0 pass without a problem.
      if (words.names_namespace) state.file_namespace = true;
      if (words.opens_namespace) return open_outside_routines(BLOCK_NAMESPACE);
      if (words.labels_section && in_class()) return section();
      if (words.declares && routine_level()) {
        return routine_line(ROLE_DECLARATION, settings.declarations_at_routine);
      }
      return statement();
  }
}

// Changes nothing, and repeats the lookups that decide() makes for these words, so the two must
// stay in step. END needs just some open block or the file's namespace; words not listed, DEFAULT
// among them, give true.
bool finds_its_block(const HarbourState& state, const StatementWords& words) {
  if (words.is_variable) return true;
  if (const BlockLine* entry = block_line_of(words.first)) {
    return find_sequence_block(state, entry->block) != NOT_OPEN;
  }
  switch (words.first) {
    case HW_CASE:
    case HW_OTHERWISE:
      return find_branching_block(state) != NOT_OPEN;
    case HW_ENDCASE:
      return find_block(state, BLOCK_CASE) != NOT_OPEN;
    case HW_END:
      return state.depth > 0 || state.file_namespace;
    default:
      return true;
  }
}

}  // namespace marqueth
