#include "format/harbour/house_style_reading.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "format/formatter_state.h"
#include "format/harbour/harbour_block_stack.h"
#include "format/harbour/harbour_directives.h"
#include "format/harbour/harbour_rules.h"
#include "format/leading_blanks.h"
#include "format/run_options.h"

namespace marqueth {

namespace {

int64_t opener_column(const StyleColumns& columns, size_t block) {
  return block < HARBOUR_BLOCK_DEPTH ? columns.opener[block] : 0;
}

int64_t* count_statement(const HarbourState& state, const HarbourLine& line, int64_t column,
                         const StyleColumns& columns, StyleTally& tally) {
  size_t depth = line.depth;
  if (state.in_routine && depth == columns.routine_depth) {
    if (columns.routine_unstarted && line.role == ROLE_STATEMENT) {
      tally.first_body.add(column - columns.routine);
    }
    return tally.body.add(column - columns.routine);
  }
  if (line.role != ROLE_STATEMENT || depth == 0 || depth > HARBOUR_BLOCK_DEPTH) return nullptr;
  uint8_t kind = state.blocks[depth - 1];
  if (kind == BLOCK_CODEBLOCK) return nullptr;
  if (kind == BLOCK_CLASS) return tally.members.add(column - columns.opener[depth - 1]);
  // A branch's statements stand one step in from its CASE, whichever
  // column that has.
  bool branches = kind == BLOCK_CASE || kind == BLOCK_SWITCH;
  int64_t offset = column - (branches ? columns.branch[depth - 1] : columns.opener[depth - 1]);
  if (branches) tally.branch_body.add(offset);
  if (kind == BLOCK_FOR) tally.for_body.add(offset);
  if (offset > 0 && state.in_routine && !state.between_routines && depth > columns.routine_depth) {
    int64_t outermost = opener_column(columns, columns.routine_depth) - columns.routine;
    if (outermost > 0) ++tally.nested_in_indented;
    if (outermost == 0) ++tally.nested_in_flat;
  }
  return tally.step.add(offset);
}

void count_comment(const HarbourState& state, int64_t column, const StyleColumns& columns,
                   StyleTally& tally) {
  if (!state.in_routine || state.between_routines) return;
  if (column == 0) {
    // Under the routine's first line as well as inside indented code.
    if (columns.code > 0 || columns.routine_unstarted) ++tally.comments_waiting;
  } else if (columns.code > 0) {
    ++tally.comments_at_code;
  }
}

// A preprocessor line against the code before it (at its column, or at 0
// while that code is indented) and against the #if lines open around it
// (an offset for each, or 0 with some open).
void count_directive(const HarbourState& state, const HarbourLine& line, int64_t column,
                     const StyleColumns& columns, StyleTally& tally) {
  if (state.in_routine && !state.between_routines && columns.code > 0) {
    if (column == columns.code) ++tally.directives_at_code;
    if (column == 0) ++tally.directives_at_zero;
  }
  int64_t levels = static_cast<int64_t>(line.conditionals);
  if (levels == 0) return;
  if (column % levels == 0) {
    tally.directives_nested.add(column / levels);
  } else {
    ++tally.directives_nested.wide;
  }
}

// Where the last #if line stands, while no statement has followed it.
enum IfPlace { IF_NONE, IF_INSIDE, IF_OUTSIDE };

// The first statement after a #if, against the #if's column: one step in
// where the file nests the code under it, at its column where not.
void count_if_code(const HarbourLine& line, int64_t column, const StyleColumns& columns,
                   StyleTally& tally) {
  if (columns.if_place == IF_NONE || line.depth != columns.if_depth) return;
  bool counted = line.role == ROLE_STATEMENT || line.role == ROLE_DECLARATION ||
                 line.role == ROLE_RETURN ||
                 (line.role == ROLE_DIRECTIVE && columns.if_place == IF_OUTSIDE);
  if (!counted) return;
  StyleOffsets& offsets = columns.if_place == IF_INSIDE ? tally.if_inside : tally.if_outside;
  offsets.add(column - columns.if_column);
}

// A #if line starts the wait for its first statement, which any other line
// of code ends; comments and lines carried pass.
void remember_if(const HarbourState& state, const HarbourLine& line, int64_t column,
                 StyleColumns& columns) {
  if (line.opens_if) {
    bool inside = state.in_routine && !state.between_routines;
    // Outside routines only the file's own top level: a class's members
    // stand in for the class, not for the #if.
    bool top_level = line.depth == routine_base(state);
    columns.if_place = !inside      ? (top_level ? IF_OUTSIDE : IF_NONE)
                       : column > 0 ? IF_INSIDE
                                    : IF_NONE;
    columns.if_column = column;
    columns.if_depth = line.depth;
  } else if (line.role != ROLE_COMMENT && line.role != ROLE_CARRIED) {
    columns.if_place = IF_NONE;
  }
}

// The comment lines at column 0 before a line of code: a habit of the
// file's (commented-out code, a banner) unless the code after them is at
// 0 too inside a block of a routine, where no house style puts it: there
// they were left flat with that code, and say nothing.
void settle_comments(const HarbourState& state, const HarbourLine& line, int64_t column,
                     const StyleColumns& columns, StyleTally& tally) {
  if (tally.comments_waiting == 0) return;
  if (line.role == ROLE_COMMENT || line.role == ROLE_DIRECTIVE) return;
  bool in_block = line.depth > columns.routine_depth &&
                  (line.role == ROLE_STATEMENT || line.role == ROLE_BRANCH ||
                   line.role == ROLE_CASE || line.role == ROLE_CLOSER);
  // The body's own statements too: at 0 after indented code (a flat
  // body's blocks close before them), or under the routine's first line.
  bool in_body = line.depth == columns.routine_depth &&
                 (line.role == ROLE_STATEMENT || line.role == ROLE_DECLARATION);
  bool flat = column == 0 && (in_block || in_body) && state.in_routine && !state.between_routines;
  if (!flat) tally.comments_at_zero += tally.comments_waiting;
  tally.comments_waiting = 0;
}

int64_t* count_branch(const HarbourLine& line, int64_t column, const StyleColumns& columns,
                      StyleTally& tally) {
  size_t block = line.depth;
  if (block < BRANCH_DEPTH) {
    int64_t groups = columns.branch_groups[block];
    bool same_group = groups > 0 && column == columns.branch[block];
    tally.last_branches[block] = same_group ? tally.last_branches[block] + 1 : 1;
    if (groups == 0 || (groups == 1 && same_group)) {
      tally.first_branches[block] = groups == 0 ? 1 : tally.first_branches[block] + 1;
    }
  }
  return tally.branches.add(column - opener_column(columns, block));
}

// The CASE lines are read from their DO CASE or SWITCH, which their closer
// confirms by standing at its column. Where it stands elsewhere, in from
// column 0, a run of lines left flat or pasted out of place starts or ends
// between the two. Where the CASE lines changed their column on the way,
// those after the last change are the closer's side, and read from it
// instead; where all stand at one column, nothing says which side they are
// on, and they are left as read. The first CASE lines at column 0 under a
// DO CASE there were left flat with it: they show nothing. A closer at
// column 0 was most likely left flat itself, and confirms nothing.
void settle_branches(const HarbourState& state, const HarbourLine& line, int64_t column,
                     const StyleColumns& columns, StyleTally& tally) {
  size_t block = line.depth;
  if (block >= BRANCH_DEPTH) return;
  uint8_t kind = state.blocks[block];
  if (kind != BLOCK_CASE && kind != BLOCK_SWITCH) return;
  int64_t opener = columns.opener[block];
  int64_t groups = columns.branch_groups[block];
  if (groups == 0 || column == opener || column == 0) return;
  int64_t last = columns.branch[block];
  int64_t last_lines = tally.last_branches[block];
  if (opener == 0 && columns.first_branch[block] == 0) {
    tally.branches.take(0, tally.first_branches[block]);
    if (groups == 1) last_lines = 0;
  }
  if (groups > 1) tally.branches.move(last - opener, last_lines, last - column);
  tally.last_branches[block] = 0;
  tally.first_branches[block] = 0;
}

// Whether the line is the closer of the class around it: the rules have
// closed the block at its depth, which was a class.
bool closes_class(const HarbourState& state, const HarbourLine& line) {
  return line.role == ROLE_CLOSER && line.depth == state.depth &&
         line.depth < HARBOUR_BLOCK_DEPTH && state.blocks[line.depth] == BLOCK_CLASS;
}

// Whether the line is an ELSE or ELSEIF: a branch of the IF around it.
bool branches_if(const HarbourState& state, const HarbourLine& line) {
  return line.role == ROLE_BRANCH && line.depth < state.depth && line.depth < HARBOUR_BLOCK_DEPTH &&
         state.blocks[line.depth] == BLOCK_IF;
}

// The line just started, against the lines it is measured from; for a
// statement, the counter it added to.
int64_t* count_line(const HarbourState& state, const HarbourLine& line, int64_t column,
                    const StyleColumns& columns, StyleTally& tally) {
  settle_comments(state, line, column, columns, tally);
  // Code under a #if written in from column 0 may stand a step in for it,
  // which the file's other lines say nothing of: it shows no step.
  if (state.nesting_ifs != 0 && line.role != ROLE_DIRECTIVE && line.role != ROLE_COMMENT &&
      open_nesting_levels(state, state.conditional_depth) > 0) {
    return nullptr;
  }
  if (closes_class(state, line)) {
    // A closer in from CLASS shows the members' column only where the
    // member before it stands there too: a run of lines pasted a step in
    // that takes the class's closer along takes its last members further.
    int64_t offset = column - opener_column(columns, line.depth);
    if (offset <= 0 || column == columns.code) return tally.class_end.add(offset);
    ++tally.class_end.wide;
    return &tally.class_end.wide;
  }
  // Each IF shows where its ELSE lines stand once, by its first: one IF
  // moved away from its many ELSEIF lines is one out of place. And only
  // below a branch standing further in: an ELSE left where it was after
  // its IF and the lines before it were flattened or pasted elsewhere
  // shows nothing.
  if (branches_if(state, line) && !columns.if_branched[line.depth] && column < columns.code) {
    tally.else_from_if.add(column - opener_column(columns, line.depth));
  }
  switch (line.role) {
    case ROLE_CLOSER:
      settle_branches(state, line, column, columns, tally);
      return count_statement(state, line, column, columns, tally);
    case ROLE_STATEMENT:
    case ROLE_BRANCH:
      return count_statement(state, line, column, columns, tally);
    case ROLE_DECLARATION:
      if (columns.declarations_unseen) tally.first_declaration.add(column - columns.routine);
      return tally.declaration.add(column - columns.routine);
    case ROLE_RETURN:
      return tally.returns.add(column - columns.routine);
    case ROLE_CASE:
      return count_branch(line, column, columns, tally);
    case ROLE_CODEBLOCK_END:
      // The rules have closed the code block: it was the innermost one.
      return tally.closer.add(column - opener_column(columns, state.depth));
    case ROLE_SECTION:
      if (line.depth == 0) return nullptr;
      return tally.section.add(column - opener_column(columns, line.depth - 1));
    case ROLE_COMMENT:
      count_comment(state, column, columns, tally);
      return nullptr;
    case ROLE_DIRECTIVE:
      count_directive(state, line, column, columns, tally);
      return nullptr;
    default:
      return nullptr;
  }
}

// The columns that later lines are measured from.
void remember_line(const HarbourState& state, const HarbourLine& line, int64_t column,
                   StyleColumns& columns) {
  switch (line.role) {
    case ROLE_ROUTINE:
      columns.routine = column;
      columns.routine_depth = line.depth;
      columns.routine_unstarted = true;
      columns.declarations_unseen = true;
      columns.code = column;
      break;
    case ROLE_CASE:
      if (line.depth < BRANCH_DEPTH) {
        int64_t& groups = columns.branch_groups[line.depth];
        if (groups == 0) columns.first_branch[line.depth] = column;
        if (groups == 0 || column != columns.branch[line.depth]) ++groups;
      }
      if (line.depth < HARBOUR_BLOCK_DEPTH) columns.branch[line.depth] = column;
      columns.code = column;
      break;
    case ROLE_STATEMENT:
    case ROLE_RETURN:
      // A routine's first statement, or its RETURN where it has none.
      if (state.in_routine && line.depth == columns.routine_depth) {
        columns.routine_unstarted = false;
      }
      columns.code = column;
      break;
    case ROLE_DECLARATION:
      columns.declarations_unseen = false;
      columns.code = column;
      break;
    case ROLE_BRANCH:
      if (branches_if(state, line)) columns.if_branched[line.depth] = true;
      columns.code = column;
      break;
    case ROLE_CLOSER:
      columns.code = column;
      break;
    default:
      break;
  }
  // An opener's line is where its block's lines are measured from.
  if (line.role == ROLE_STATEMENT || line.role == ROLE_CLASS) {
    for (size_t block = line.depth; block < state.depth && block < HARBOUR_BLOCK_DEPTH; ++block) {
      columns.opener[block] = column;
      if (block < BRANCH_DEPTH) columns.branch_groups[block] = 0;
      columns.if_branched[block] = false;
    }
  }
}

// The blocks opened by the rest of the line (statements after ';', a code
// block's head at its end) are measured from the line too.
void remember_opened(const HarbourState& state, size_t depth_before, int64_t column,
                     StyleColumns& columns) {
  for (size_t block = depth_before; block < state.depth && block < HARBOUR_BLOCK_DEPTH; ++block) {
    columns.opener[block] = column;
    if (block < BRANCH_DEPTH) columns.branch_groups[block] = 0;
    columns.if_branched[block] = false;
  }
}

// One of two ways, where enough lines show it and at least twice as many
// as show the other.
constexpr int64_t FEWEST_LINES = 2;
bool clearly(int64_t these, int64_t those) { return these >= FEWEST_LINES && these >= 2 * those; }

// For the aspects besides the step, one line is enough where no other
// contradicts it: a file of one routine has one closing RETURN.
bool clearly_or_alone(int64_t these, int64_t those) {
  return clearly(these, those) || (these >= 1 && those == 0);
}

// StyleOffsets of `step` columns against none, where enough lines show one of
// the two, the other is at most half as many, and the lines a wider offset
// in (out of place either way) at most as many.
template <typename Choice>
int decide(const StyleOffsets& offsets, int64_t step, Choice stepped, Choice unstepped) {
  if (step <= 0 || step > LARGEST_INDENT_STEP) return 0;
  int64_t at_step = offsets.count[step];
  int64_t total = offsets.some() + offsets.none + offsets.other();
  // Lines behind the one they are measured from are out of place in any
  // house style: they say nothing of the choice either.
  int64_t elsewhere = total - at_step - offsets.none - offsets.behind;
  if (at_step >= elsewhere && clearly_or_alone(at_step, offsets.none)) return stepped;
  if (offsets.none >= elsewhere && clearly_or_alone(offsets.none, at_step)) return unstepped;
  return 0;
}

// The offset that `shown` shows clearly: twice as many lines as the next
// offset, the flat ones and those out of range together. The blocks' step
// and the bodies' own offset beside it are read this strictly (an offset
// of their own is read only where each shows its own beyond doubt).
int64_t clear_step(const StyleOffsets& shown) {
  int64_t best = shown.most_seen();
  if (best == 0) return 0;
  int64_t seen = shown.count[best];
  return clearly(seen, shown.runner_up(best) + shown.none + shown.other()) ? best : 0;
}

// The file's step: clearly ahead of the next step and of the lines wider in,
// and more than the lines flat or behind the line they are measured from.
// Runs of lines left flat or pasted out of place do not hide a step that
// the rest of the file keeps; flat code, more flat than indented, shows none.
int64_t leading_step(const StyleOffsets& shown) {
  int64_t best = shown.most_seen();
  if (best == 0) return 0;
  int64_t seen = shown.count[best];
  bool ahead = clearly(seen, shown.runner_up(best) + shown.wide);
  return ahead && seen > shown.none + shown.behind ? best : 0;
}

// The widths of FOR and CASE and a blank, after which some files line up
// their statements.
constexpr int64_t FOR_WORD_WIDTH = 4;
constexpr int64_t CASE_WORD_WIDTH = 5;

int64_t decide_step(const StyleTally& tally) {
  StyleOffsets shown = tally.step;
  for (size_t i = 1; i <= STYLE_WIDEST; ++i) {
    shown.count[i] += tally.body.count[i] + tally.declaration.count[i] + tally.returns.count[i] +
                      tally.members.count[i];
  }
  shown.wide += tally.body.wide;
  shown.behind += tally.body.behind;
  int64_t step = leading_step(shown);
  if (step != 0) return step;
  // Statements lined up after FOR and CASE can hide the step of the others.
  shown.count[FOR_WORD_WIDTH] -= tally.for_body.count[FOR_WORD_WIDTH];
  shown.count[CASE_WORD_WIDTH] -= tally.branch_body.count[CASE_WORD_WIDTH];
  step = leading_step(shown);
  return step == FOR_WORD_WIDTH || step == CASE_WORD_WIDTH ? 0 : step;
}

// Routines of a RETURN alone can still show where RETURN stands, and so
// can bodies indented, though at no clear step, with their RETURN at the
// routine's column; where blocks or other statements stand flat, a flat
// file is no evidence.
bool shows_returns_at_routine(const StyleTally& tally) {
  int64_t others = tally.step.some() + tally.step.none + tally.step.other() + tally.body.some() +
                   tally.body.none + tally.body.other();
  bool indented = tally.body.some() + tally.body.other() > tally.body.none + tally.step.none;
  return (others == 0 || indented) &&
         clearly(tally.returns.none, tally.returns.some() + tally.returns.other());
}

// A file with no blocks can still show flat routine bodies, where it has
// many lines of them: few are as likely to be unindented code. Where blocks
// are flat too, it is flat code, which shows nothing.
constexpr int64_t FEWEST_FLAT_BODY_LINES = 30;
bool shows_flat_bodies(const StyleTally& tally) {
  int64_t block_lines = tally.step.some() + tally.step.none + tally.step.other();
  return block_lines == 0 && tally.body.none >= FEWEST_FLAT_BODY_LINES &&
         clearly(tally.body.none, tally.body.some() + tally.body.other());
}

// Flat bodies show in the routines' first statements too. In an indented
// file, runs of lines left flat (unindented or pasted code) can outnumber
// the body's other lines where the file is short, but most routines still
// start one step in: where more start `body` columns in than flat, the
// bodies are not read as flat. Where the file shows no step (`body` 0),
// lines out of place start routines at any column: there it takes two
// routines or more that start indented. In tabs (`in_tabs`), where code at
// column 0 inside a routine is unindented code more often than a house
// style (flat_in_tabs), as many routines starting a tab in as flat are
// enough.
bool starts_routines_flat(const StyleTally& tally, int64_t body, bool in_tabs) {
  // Blocks indented from their openers show where the bodies around them
  // stand: clearly more in from the routine's column than at it, and more
  // than the bodies' flat statements, say that those are runs of lines
  // left unindented, however the routines start.
  int64_t nested = tally.nested_in_indented;
  if (clearly(nested, tally.nested_in_flat) && nested > tally.body.none) return false;
  // Flat bodies have their declarations and closing RETURN at the
  // routine's column too: clearly more of them in from it say the same.
  const StyleOffsets& declared = tally.declaration;
  const StyleOffsets& returns = tally.returns;
  bool stepped = body > 0 && body <= LARGEST_INDENT_STEP;
  int64_t declared_in = stepped
                            ? declared.count[body] + returns.count[body]
                            : declared.some() + declared.other() + returns.some() + returns.other();
  if (clearly(declared_in, declared.none + returns.none)) return false;
  const StyleOffsets& first = tally.first_body;
  if (stepped) return in_tabs ? first.count[body] < first.none : first.count[body] <= first.none;
  int64_t indented = first.some() + first.other();
  return indented < FEWEST_LINES || indented <= first.none;
}

// Lines indented, at least as many as stand flat, but at no step that even
// a third of them show: the file keeps the columns it has. Flat code
// (every line at its block's column, as unindented or flattened code is) is
// no such file, nor one where a step stands out but for lines out of place.
// In tabs (`level_step`, a tab's columns) a line a whole number of tabs in
// stands at some level, as an editor in tabs writes every line: a tab too
// many or too few is a line out of place, not a column of the file's own,
// which only tabs then spaces show.
constexpr int64_t FEWEST_INCONSISTENT_LINES = 10;
constexpr int64_t CONSISTENT_PERCENT = 35;
bool shows_no_consistent_step(const StyleTally& tally, int64_t level_step) {
  int64_t indented =
      tally.step.some() + tally.step.other() + tally.body.some() + tally.body.other();
  int64_t flat = tally.step.none + tally.body.none;
  if (indented < FEWEST_INCONSISTENT_LINES || indented < flat) return false;
  StyleOffsets shown = tally.step;
  for (size_t i = 1; i <= STYLE_WIDEST; ++i) shown.count[i] += tally.body.count[i];
  int64_t best = shown.count[shown.most_seen()];
  if (level_step > 0) {
    best = 0;
    for (size_t i = static_cast<size_t>(level_step); i <= STYLE_WIDEST;
         i += static_cast<size_t>(level_step)) {
      best += shown.count[i];
    }
  }
  return 100 * best < CONSISTENT_PERCENT * (indented + flat);
}

// The code under #if lines nested by them, inside routines as clearly as
// any aspect; outside them, where a third of the #if lines show it (the
// rest at the #if's column, which nesting keeps too).
constexpr int64_t NESTED_OUTSIDE_SHARE = 3;
int decide_conditional_code(const StyleTally& tally, int64_t step) {
  int inside = decide(tally.if_inside, step, IF_CODE_NESTED, IF_CODE_FLAT);
  const StyleOffsets& outside = tally.if_outside;
  int64_t nested = step <= LARGEST_INDENT_STEP ? outside.count[step] : 0;
  int64_t total = outside.some() + outside.none + outside.other();
  bool outside_nested = nested >= FEWEST_LINES && NESTED_OUTSIDE_SHARE * nested >= total;
  if (inside == IF_CODE_NESTED) return outside_nested ? IF_CODE_NESTED : IF_CODE_NESTED_INSIDE;
  return outside_nested ? IF_CODE_NESTED_OUTSIDE : inside;
}

// At the code's level where the code inside routines shows it; else one
// step a #if, or at 0, as the #if lines show it.
int decide_directives(const StyleTally& tally, int64_t step) {
  if (clearly_or_alone(tally.directives_at_code, tally.directives_at_zero)) {
    return DIRECTIVES_AT_CODE;
  }
  return decide(tally.directives_nested, step, DIRECTIVES_NESTED, DIRECTIVES_AT_ZERO);
}

// Where a block's statements stand after its word and a blank (FOR +4,
// CASE +5) rather than one step in, as clearly as any aspect against those
// one step in (and the lines further in elsewhere at most as many): that
// offset; else 0, one step.
int64_t lined_up_offset(const StyleOffsets& offsets, int64_t step, int64_t width) {
  if (width == step || width > LARGEST_INDENT_STEP) return 0;
  int64_t at_width = offsets.count[width];
  int64_t at_step = step <= LARGEST_INDENT_STEP ? offsets.count[step] : 0;
  int64_t total = offsets.some() + offsets.none + offsets.other();
  // Lines flat against the line they are measured from, as those behind
  // it, are out of place in either way: they say nothing of the choice.
  int64_t elsewhere = total - at_width - at_step - offsets.behind - offsets.none;
  return at_width >= elsewhere && clearly(at_width, at_step) ? width : 0;
}

// Where ELSE and ELSEIF stand off IF by fewer columns than a step, as
// clearly as any aspect against those at IF's column (and the lines at
// other offsets at most as many): that offset; else 0, at IF's column.
int64_t else_offset_shown(const StyleOffsets& offsets, int64_t step) {
  int64_t best = 0;
  int64_t at_best = 0;
  for (int64_t offset = 1; offset < step && offset <= LARGEST_INDENT_STEP; ++offset) {
    if (offsets.count[offset] > at_best) {
      best = offset;
      at_best = offsets.count[offset];
    }
  }
  if (best == 0) return 0;
  int64_t total = offsets.some() + offsets.none + offsets.other();
  int64_t elsewhere = total - at_best - offsets.none;
  return at_best >= elsewhere && clearly(at_best, offsets.none) ? best : 0;
}

// `blanks_kept`: the file's blanks are of one shape or the other (few lines
// with a space before a tab), as an editor writes them, so that lines at no
// consistent step are its maintainers' and kept; a jumble of both is no
// style at all, and gets the defaults.
// Routine bodies indented by another step than blocks (bodies 2 or 4 in,
// blocks by 3): where the blocks' statements and the bodies' each show
// their own clearly, the blocks give the step and the bodies their offset.
constexpr int64_t WIDEST_BODY_STEP = 8;
void read_body_offset(const StyleTally& tally, HouseStyle& style) {
  // Statements lined up after FOR and CASE show no step of their own.
  StyleOffsets shown = tally.step;
  shown.count[FOR_WORD_WIDTH] -= tally.for_body.count[FOR_WORD_WIDTH];
  shown.count[CASE_WORD_WIDTH] -= tally.branch_body.count[CASE_WORD_WIDTH];
  int64_t blocks = clear_step(shown);
  int64_t body = clear_step(tally.body);
  if (blocks == 0 || body == 0 || blocks == body) return;
  if (blocks > WIDEST_BODY_STEP || body > WIDEST_BODY_STEP) return;
  // The declarations and RETURN lines stand with such a body, not a step in.
  int64_t with_body = tally.declaration.count[body] + tally.returns.count[body];
  int64_t a_step_in = tally.declaration.count[blocks] + tally.returns.count[blocks];
  if (a_step_in > with_body) return;
  style.step = blocks;
  style.body_offset = body;
}

void decide_aspects(const StyleTally& tally, int64_t step, bool in_tabs, HouseStyle& style);

// `level_step`: the columns of a level where the file's blanks give one
// whatever its lines show (a tab, in a file indented with tabs), else 0.
HouseStyle decide_style(const StyleTally& tally, bool blanks_kept, int64_t level_step) {
  HouseStyle style{};
  // Lines indented at no step that even a third of them show are the
  // maintainers' own columns, though one step leads the others.
  if (blanks_kept && shows_no_consistent_step(tally, level_step)) {
    style.line_columns = LINE_COLUMNS_KEPT;
    return style;
  }
  style.step = decide_step(tally);
  read_body_offset(tally, style);
  // A file that shows no step shows no style: it is flat (unindented or
  // pasted code), too small, or split between steps. In tabs a level is a
  // tab all the same, so that a file of few lines still shows where its
  // bodies, RETURN and CASE stand, its step left unset.
  if (style.step == 0) {
    if (level_step > 0) {
      decide_aspects(tally, level_step, true, style);
      return style;
    }
    // Blocks indented by uneven steps can still show flat bodies.
    bool indented_blocks = tally.step.some() > tally.step.none;
    bool flat = clearly(tally.body.none, tally.body.some() + tally.body.other());
    if (((indented_blocks && flat) || shows_flat_bodies(tally)) &&
        starts_routines_flat(tally, 0, false)) {
      style.routine_bodies = BODIES_FLAT;
    }
    if (shows_returns_at_routine(tally)) style.return_column = RETURN_AT_ROUTINE;
    return style;
  }
  decide_aspects(tally, style.step, level_step > 0, style);
  return style;
}

// `offsets` with the lines two or more levels of `step` in counted one
// level in. In tabs a line a tab too deep is out of place, and stands where
// the file puts it one tab in, not at its opener's column.
StyleOffsets deeper_levels_as_one(const StyleOffsets& offsets, int64_t step) {
  StyleOffsets levels = offsets;
  if (step <= 0 || step > LARGEST_INDENT_STEP) return levels;
  size_t level = static_cast<size_t>(step);
  for (size_t i = 2 * level; i <= STYLE_WIDEST; i += level) {
    levels.count[level] += levels.count[i];
    levels.count[i] = 0;
  }
  return levels;
}

// The aspects besides the step and the body offset, against `step`;
// `in_tabs`, read in tabs, where a line a whole number of tabs in counts
// one tab in.
void decide_aspects(const StyleTally& tally, int64_t step, bool in_tabs, HouseStyle& style) {
  auto shown = [in_tabs](const StyleOffsets& offsets, int64_t level) {
    return in_tabs ? deeper_levels_as_one(offsets, level) : offsets;
  };
  int64_t body = style.body_offset > 0 ? style.body_offset : step;
  style.routine_bodies = decide(shown(tally.body, body), body, BODIES_INDENTED, BODIES_FLAT);
  if (style.routine_bodies == BODIES_FLAT && !starts_routines_flat(tally, body, in_tabs)) {
    style.routine_bodies = BODIES_UNSET;
  }
  // Where bodies stand at the routine's column, so do both of these anyway.
  if (style.routine_bodies != BODIES_FLAT) {
    style.return_column =
        decide(shown(tally.returns, body), body, RETURN_AT_BODY, RETURN_AT_ROUTINE);
    style.declaration_column =
        decide(shown(tally.declaration, body), body, DECLARATIONS_AT_BODY, DECLARATIONS_AT_ROUTINE);
    // In tabs, as for flat bodies: the declarations of one routine that
    // lost their blanks outnumber those of another a tab in, where as many
    // routines start their declarations a tab in as at the routine.
    const StyleOffsets& first = tally.first_declaration;
    bool routines_at_routine = body > LARGEST_INDENT_STEP || first.none > first.count[body];
    if (in_tabs && style.declaration_column == DECLARATIONS_AT_ROUTINE && !routines_at_routine) {
      style.declaration_column = DECLARATIONS_UNSET;
    }
  }
  style.case_column = decide(shown(tally.branches, step), step, CASE_INDENTED, CASE_AT_OPENER);
  style.closer_column = decide(shown(tally.closer, step), step, CLOSER_WITH_BODY, CLOSER_AT_OPENER);
  style.section_column =
      decide(shown(tally.section, step), step, SECTIONS_WITH_MEMBERS, SECTIONS_AT_CLASS);
  style.endclass_column =
      decide(shown(tally.class_end, step), step, ENDCLASS_WITH_MEMBERS, ENDCLASS_AT_CLASS);
  // Comment lines at column 0 inside indented code are commented-out code
  // or banners, which maintainers keep there even among a few.
  // Those still waiting at the end of the sample count as such.
  int64_t at_zero = tally.comments_at_zero + tally.comments_waiting;
  if (at_zero > 0) {
    style.comment_column = COMMENTS_KEEP_ZERO;
  } else if (clearly(tally.comments_at_code, at_zero)) {
    style.comment_column = COMMENTS_AT_CODE;
  }
  style.directive_column = decide_directives(tally, step);
  style.conditional_code = decide_conditional_code(tally, step);
  style.for_offset = lined_up_offset(tally.for_body, step, FOR_WORD_WIDTH);
  style.branch_offset = lined_up_offset(tally.branch_body, step, CASE_WORD_WIDTH);
  // In tabs a level is a tab: nothing stands between two levels.
  if (!in_tabs) style.else_offset = else_offset_shown(tally.else_from_if, step);
}

// Whether an aspect decided as `decision` (0: left unset) by decide() rests
// on little evidence: its lines go more than one way, and they are split
// (nothing decided) or the way decided has few of them.
constexpr int64_t FEW_LINES = 4;
int doubt(int64_t these, int64_t those, bool decided) {
  if (those == 0 || these + those == 0) return 0;
  return !decided || these < FEW_LINES ? 1 : 0;
}

int doubt(const StyleOffsets& offsets, int64_t step, int decision, int stepped) {
  int64_t total = offsets.some() + offsets.none + offsets.other();
  if (decision == 0) return doubt(0, total, false);
  int64_t these = decision == stepped ? offsets.count[step] : offsets.none;
  return doubt(these, total - these, true);
}

// Each aspect of `style`, as decide_style decided it from `tally`, that
// rests on little evidence, as a 1 in its field.
// `level_step` as decide_style's: the aspects it decided without a step.
HouseStyle doubts_of(const StyleTally& tally, const HouseStyle& style, int64_t level_step) {
  HouseStyle doubts{};
  int64_t step = style.step;
  if (step == 0) {
    // Lines indented by more than one step, none clearly ahead.
    StyleOffsets indented = tally.step;
    for (size_t i = 1; i <= STYLE_WIDEST; ++i) indented.count[i] += tally.body.count[i];
    int64_t best = indented.most_seen();
    doubts.step = best > 0 && indented.runner_up(best) > 0 ? 1 : 0;
    if (level_step == 0 || style.line_columns == LINE_COLUMNS_KEPT) return doubts;
    step = level_step;
  }
  int64_t body = style.body_offset > 0 ? style.body_offset : step;
  doubts.routine_bodies = doubt(tally.body, body, style.routine_bodies, BODIES_INDENTED);
  if (style.routine_bodies != BODIES_FLAT) {
    doubts.return_column = doubt(tally.returns, body, style.return_column, RETURN_AT_BODY);
    doubts.declaration_column =
        doubt(tally.declaration, body, style.declaration_column, DECLARATIONS_AT_BODY);
  }
  doubts.case_column = doubt(tally.branches, step, style.case_column, CASE_INDENTED);
  doubts.closer_column = doubt(tally.closer, step, style.closer_column, CLOSER_WITH_BODY);
  doubts.section_column = doubt(tally.section, step, style.section_column, SECTIONS_WITH_MEMBERS);
  doubts.endclass_column =
      doubt(tally.class_end, step, style.endclass_column, ENDCLASS_WITH_MEMBERS);
  int64_t zero = tally.comments_at_zero + tally.comments_waiting;
  int64_t code = tally.comments_at_code;
  if (style.comment_column == COMMENTS_KEEP_ZERO) {
    doubts.comment_column = doubt(zero, code, true);
  } else {
    doubts.comment_column = doubt(code, zero, style.comment_column != 0);
  }
  if (style.directive_column == DIRECTIVES_AT_CODE) {
    doubts.directive_column = doubt(tally.directives_at_code, tally.directives_at_zero, true);
  } else {
    doubts.directive_column =
        doubt(tally.directives_nested, step, style.directive_column, DIRECTIVES_NESTED);
  }
  // The code under #if inside routines, decided as the other aspects are
  // (decide_conditional_code); outside them, a third suffices and the rest
  // is no evidence against it.
  int inside = decide(tally.if_inside, step, IF_CODE_NESTED, IF_CODE_FLAT);
  doubts.conditional_code = doubt(tally.if_inside, step, inside, IF_CODE_NESTED);
  return doubts;
}

// Whether the scan could see anything in the line that matters after it:
// a string, a comment, a ';', a code block's braces, a <<NAME>> string. A
// line of none of these bytes, begun in code, ends in code with nothing
// carried into the next, so that reading the style can pass over its scan.
bool needs_scan(const char* text, size_t length) {
  static const struct Table {
    bool scanned[256];
    constexpr Table() : scanned() {
      for (unsigned char c : {';', '"', '\'', '[', '{', '}', '/', '*', '&', '<'}) scanned[c] = true;
    }
  } table;
  for (size_t i = 0; i < length; ++i) {
    if (table.scanned[static_cast<unsigned char>(text[i])]) return true;
  }
  return false;
}

CommandProvisional provisional_count(int64_t* counter, int64_t column, StyleTally& tally) {
  return {counter, tally.step.count, &tally.step.wide, static_cast<int64_t>(STYLE_WIDEST), column};
}

// The lines whose columns command blocks are read from: statements, not
// comments, preprocessor lines or the lines they carry.
bool takes_place(const HarbourLine& line) {
  return line.role != ROLE_CARRIED && line.role != ROLE_COMMENT && line.role != ROLE_DIRECTIVE;
}

// In tabs, where a level is a tab whatever the lines show, a statement at
// column 0 inside a block of a routine (a CASE inside its DO CASE) is unindented code (pasted, or
// indentation lost), not a way of placing it: counted, every aspect it is
// measured for would read as flat, so a file in tabs is read without them
// (StyleReading::flat_in_tabs). The routine's own statements still show
// flat bodies.
bool flat_in_tabs(const HarbourState& state, const HarbourLine& line, int64_t column,
                  const StyleColumns& columns) {
  bool in_block = line.depth > columns.routine_depth || line.role == ROLE_CASE;
  return column == 0 && state.in_routine && !state.between_routines && in_block &&
         line.role != ROLE_COMMENT && line.role != ROLE_DIRECTIVE;
}

}  // namespace

void start_style_reading(StyleReading& reading, int64_t tab_width) {
  // Plain data: zeroed in place rather than copied from a fresh one.
  std::memset(static_cast<void*>(&reading), 0, offsetof(StyleReading, commands));
  start_command_reading(reading.commands);
  reading.tab_width = tab_width;
}

void note_line_start(StyleReading& reading, const HarbourState& state, const HarbourLine& line,
                     const char* text, size_t length, size_t blanks, size_t whole_length,
                     bool whole) {
  if (reading.sample_read) return;
  if (!whole || reading.bytes + whole_length > HOUSE_STYLE_SAMPLE_BYTES) {
    reading.sample_read = true;
    return;
  }
  reading.bytes += whole_length;
  // Blanks without a tab are as many columns.
  bool tab_in_blanks = std::memchr(text, '\t', blanks) != nullptr;
  reading.column =
      tab_in_blanks ? blank_columns(text, blanks, reading.tab_width) : static_cast<int64_t>(blanks);
  // The code's lines say how the file is indented, not its TEXT blocks,
  // comments or continued lines. Each aspect is counted twice, for either
  // way the file may be indented: in spaces, over the lines without a tab
  // in their blanks; in tabs, over those whose blanks do not start with a
  // space. The file's majority of tab-led or space-led lines then says
  // which counts hold.
  bool placed = takes_place(line);
  if (blanks > 0 && (line.role == ROLE_CARRIED || blanks == length)) {
    ++*(text[0] == '\t' ? &reading.other_blanks.tab_led : &reading.other_blanks.space_led);
  }
  if (line.role != ROLE_CARRIED) {
    // A statement under a plain one may be a command block's, which the
    // rules do not know yet: what it adds is taken back if the block shows.
    bool plain = line.role == ROLE_STATEMENT && state.depth == line.depth;
    int64_t column = reading.column;
    if (placed) read_command_line(reading.commands, text, length, blanks, column, plain);
    tally_counted_blanks(reading.blanks, text, blanks, length);
    if (blanks > 0 && text[0] == ' ' && tab_in_blanks) ++reading.jumbled;
    if (blanks > 0 && text[0] == ' ' && column >= reading.tab_width) ++reading.wide_spaces;
    if (blanks > 0 && text[0] == '\t' && std::memchr(text, ' ', blanks) != nullptr) {
      ++reading.tabs_spaced;
    }
    if (blanks > 0 && !tab_in_blanks && column < reading.tab_width && reading.tabs_spaced > 0) {
      int64_t* counter = count_line(state, line, column, reading.columns, reading.short_of_tab);
      if (placed) {
        note_provisional(reading.commands,
                         provisional_count(counter, column, reading.short_of_tab));
      }
    }
    if (!tab_in_blanks) {
      count_if_code(line, column, reading.columns, reading.in_spaces);
      int64_t* counter = count_line(state, line, column, reading.columns, reading.in_spaces);
      if (placed) {
        note_provisional(reading.commands, provisional_count(counter, column, reading.in_spaces));
      }
    }
    if (flat_in_tabs(state, line, column, reading.columns)) {
      count_if_code(line, column, reading.columns, reading.flat_in_tabs);
      count_line(state, line, column, reading.columns, reading.flat_in_tabs);
    }
    if (blanks == 0) count_line(state, line, column, reading.columns, reading.unindented);
    if (blanks == 0 || text[0] == '\t') {
      count_if_code(line, column, reading.columns, reading.in_tabs);
      int64_t* counter = count_line(state, line, column, reading.columns, reading.in_tabs);
      if (placed) {
        note_provisional(reading.commands, provisional_count(counter, column, reading.in_tabs));
      }
    }
    remember_line(state, line, reading.column, reading.columns);
    remember_if(state, line, reading.column, reading.columns);
  }
  reading.placed = placed;
  reading.depth = state.depth;
}

void note_line_end(StyleReading& reading, const HarbourState& state) {
  if (reading.sample_read) return;
  // A line that ends in a code block's head is no plain statement either.
  if (reading.placed && state.depth > reading.depth) mark_command_line_opening(reading.commands);
  remember_opened(state, reading.depth, reading.column, reading.columns);
}

// At most one indented line in this many with a space before a tab.
constexpr int64_t JUMBLED_SHARE = 10;

namespace {

// Editors that indent by a step short of a tab (2 to 4, tabs of 8) write a
// tab for every tab's width a line reaches and spaces after: the lines of
// the first levels are led by spaces, the deeper ones by tabs, many of them
// with spaces after, and few if any reach a tab's width in spaces alone.
// In such a file the lines short of a tab are the tab style's too.
// Tab-led lines: at least this many, and one indented line in ten; of
// them, one in four with spaces after its tabs; lines reaching a tab's
// width in spaces alone, one in ten of them at most.
constexpr int64_t FEWEST_TAB_LED = 4;
constexpr int64_t TAB_LED_SHARE = 10;
constexpr int64_t TABS_SPACED_SHARE = 4;
constexpr int64_t WIDE_SPACES_SHARE = 10;

bool may_step_within_tabs(const StyleReading& reading) {
  int64_t tab_led = reading.blanks.tab_led;
  int64_t indented = tab_led + reading.blanks.space_led;
  return tab_led >= FEWEST_TAB_LED && TAB_LED_SHARE * tab_led >= indented &&
         TABS_SPACED_SHARE * reading.tabs_spaced >= tab_led &&
         WIDE_SPACES_SHARE * reading.wide_spaces <= tab_led;
}

void add_offsets(StyleOffsets& into, const StyleOffsets& from) {
  for (size_t i = 0; i <= STYLE_WIDEST; ++i) into.count[i] += from.count[i];
  into.none += from.none;
  into.wide += from.wide;
  into.behind += from.behind;
}

void take_offsets(StyleOffsets& from, const StyleOffsets& these) {
  for (size_t i = 0; i <= STYLE_WIDEST; ++i) {
    from.count[i] = from.count[i] > these.count[i] ? from.count[i] - these.count[i] : 0;
  }
  from.none = from.none > these.none ? from.none - these.none : 0;
  from.wide = from.wide > these.wide ? from.wide - these.wide : 0;
  from.behind = from.behind > these.behind ? from.behind - these.behind : 0;
}

// The lines of `a` that stand in from column 0, where `b` counted the
// lines of `a` at 0, for the offsets decide_step reads: the step that the
// lines in spaces of a file in tabs show is theirs alone, not that of its
// code left unindented.
StyleTally indented_tally(const StyleTally& a, const StyleTally& b) {
  StyleTally rest = a;
  StyleOffsets StyleTally::*const offsets[] = {&StyleTally::step, &StyleTally::body,
                                               &StyleTally::declaration, &StyleTally::returns,
                                               &StyleTally::members};
  for (StyleOffsets StyleTally::*field : offsets) take_offsets(rest.*field, b.*field);
  return rest;
}

// `a` without the statements of `b`, which it counted too.
StyleTally taken_tallies(const StyleTally& a, const StyleTally& b) {
  StyleTally rest = a;
  StyleOffsets StyleTally::*const offsets[] = {
      &StyleTally::step,        &StyleTally::members,     &StyleTally::branches,
      &StyleTally::closer,      &StyleTally::section,     &StyleTally::for_body,
      &StyleTally::branch_body, &StyleTally::declaration, &StyleTally::returns,
      &StyleTally::if_inside,   &StyleTally::if_outside,  &StyleTally::class_end,
      &StyleTally::else_from_if};
  for (StyleOffsets StyleTally::*field : offsets) take_offsets(rest.*field, b.*field);
  return rest;
}

StyleTally added_tallies(const StyleTally& a, const StyleTally& b) {
  StyleTally sum = a;
  StyleOffsets StyleTally::*const offsets[] = {&StyleTally::step,
                                               &StyleTally::members,
                                               &StyleTally::body,
                                               &StyleTally::first_body,
                                               &StyleTally::declaration,
                                               &StyleTally::first_declaration,
                                               &StyleTally::returns,
                                               &StyleTally::branches,
                                               &StyleTally::closer,
                                               &StyleTally::section,
                                               &StyleTally::for_body,
                                               &StyleTally::branch_body,
                                               &StyleTally::directives_nested,
                                               &StyleTally::class_end,
                                               &StyleTally::else_from_if};
  for (StyleOffsets StyleTally::*field : offsets) add_offsets(sum.*field, b.*field);
  sum.comments_at_zero += b.comments_at_zero;
  sum.comments_waiting += b.comments_waiting;
  sum.nested_in_indented += b.nested_in_indented;
  sum.nested_in_flat += b.nested_in_flat;
  sum.comments_at_code += b.comments_at_code;
  sum.directives_at_zero += b.directives_at_zero;
  sum.directives_at_code += b.directives_at_code;
  return sum;
}

}  // namespace

HouseStyle decided_style(const StyleReading& reading, HouseStyle* doubts) {
  bool tabs = tally_says_tabs(reading.blanks);
  // A file whose code shows no indented line (all of it flat, or its few
  // indented lines unindented), or as many led by tabs as by spaces (a file
  // that mixes the two, some of its lines unindented), is in tabs still
  // where its other lines are.
  bool code_split = reading.blanks.tab_led == reading.blanks.space_led;
  if (code_split && tally_says_tabs(reading.other_blanks)) tabs = true;
  int64_t indented = reading.blanks.tab_led + reading.blanks.space_led;
  bool blanks_kept = JUMBLED_SHARE * reading.jumbled <= indented;
  StyleTally in_tabs = taken_tallies(reading.in_tabs, reading.flat_in_tabs);
  HouseStyle style =
      decide_style(tabs ? in_tabs : reading.in_spaces, blanks_kept, tabs ? reading.tab_width : 0);
  // A step that fits a tab twice: one level short of a tab shows too little.
  StyleTally within_tabs{};
  bool stepped = false;
  if (may_step_within_tabs(reading)) {
    within_tabs = added_tallies(in_tabs, reading.short_of_tab);
    HouseStyle within = decide_style(within_tabs, blanks_kept, 0);
    if (within.step > 0 && 2 * within.step <= reading.tab_width) {
      style = within;
      tabs = stepped = true;
    }
  }
  const StyleTally& tally = stepped ? within_tabs : tabs ? in_tabs : reading.in_spaces;
  if (doubts != nullptr)
    *doubts = doubts_of(tally, style, tabs && !stepped ? reading.tab_width : 0);
  int64_t step = style.step > 0 ? style.step : tabs ? reading.tab_width : 0;
  style.commands = decide_command_blocks(reading.commands, step);
  if (tabs) {
    style.indent_style = INDENT_WITH_TABS;
  } else if (reading.blanks.space_led > reading.blanks.tab_led) {
    style.indent_style = INDENT_WITH_SPACES;
  }
  // The lines indented the other way show a step of their own, or none.
  if (style.indent_style != INDENT_STYLE_UNSET && !stepped) {
    // In tabs, code at column 0 is unindented code (flat_in_tabs), not flat
    // code in spaces; in spaces it is the file's own, and shows no step in
    // tabs.
    style.minority_step =
        decide_step(tabs ? indented_tally(reading.in_spaces, reading.unindented) : reading.in_tabs);
  }
  return style;
}

HouseStyle read_house_style(StyleReader& reader, const char* text, size_t length, int64_t tab_width,
                            const CommandBlocks* commands, HouseStyle* doubts) {
  HarbourState& state = reader.state;
  StyleReading& reading = reader.reading;
  std::memset(static_cast<void*>(&state), 0, sizeof state);
  start_style_reading(reading, tab_width);
  // Every offset in units of columns: the rules' own step is what is read.
  HarbourSettings settings{};
  settings.indent_step = 1;
  settings.tab_width = tab_width;
  settings.commands = commands;
  size_t start = 0;
  while (start < length) {
    const char* end = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
    size_t line_end = end == nullptr ? length : static_cast<size_t>(end - text);
    size_t line_length = line_end - start;
    if (line_length > 0 && text[start + line_length - 1] == '\r') --line_length;
    // Counted as the formatting reads it: the carriage return before a line
    // feed is no byte of the line.
    size_t whole_length = line_length + (end == nullptr ? 0 : 1);
    const char* line_text = text + start;
    size_t blanks = count_leading_blanks(line_text, line_length);
    HarbourLine line =
        start_harbour_line_after_blanks(state, line_text, line_length, blanks, settings);
    note_line_start(reading, state, line, line_text, line_length, blanks, whole_length, true);
    const char* rest = line_text + line.text_start;
    size_t rest_length = line_length - line.text_start;
    bool in_code = state.scan.mode == SCAN_CODE || state.scan.mode == SCAN_LINE_COMMENT;
    if (!in_code || needs_scan(rest, rest_length)) {
      scan_harbour_line(state, rest, rest_length, nullptr, NO_CASE_CHANGE, nullptr);
    }
    end_harbour_line(state);
    note_line_end(reading, state);
    start = line_end + 1;
  }
  return decided_style(reading, doubts);
}

}  // namespace marqueth
