// HouseStyle: how a team lays out its harbour code, one field for each
// aspect in which house styles differ. Every field's zero value is "unset":
// nothing said it, and whoever fills the record next (the command line, then
// .editorconfig, then what the file itself shows) may; what stays unset at
// the end takes the dialect's default, given beside each field. The same
// record carries a style given on the command line (RunOptions::style), one
// read from a file (read_house_style) and the one a run uses (their merge).
#pragma once

#include <cstdint>

#include "format/harbour/command_blocks.h"

namespace marqueth {

// Where the statements of a routine's body stand. Default: indented.
enum RoutineBodies : int { BODIES_UNSET, BODIES_INDENTED, BODIES_FLAT };

// Where a RETURN that ends a routine's body stands. Default: with the body.
enum ReturnColumn : int { RETURN_UNSET, RETURN_AT_BODY, RETURN_AT_ROUTINE };

// Where CASE, OTHERWISE and DEFAULT stand: at the column of their DO CASE
// or SWITCH, or one step in from it (and their statements one more).
// Default: at the opener.
enum CaseColumn : int { CASE_UNSET, CASE_AT_OPENER, CASE_INDENTED };

// Where LOCAL, STATIC, PRIVATE, PUBLIC, MEMVAR and FIELD stand at the top
// level of a routine. Default: with the body.
enum DeclarationColumn : int { DECLARATIONS_UNSET, DECLARATIONS_AT_BODY, DECLARATIONS_AT_ROUTINE };

// Where the line that closes a code block spanning lines, "} )", stands:
// with the code block's statements, or at the column of the line that
// opened it. Default: with the statements.
enum CloserColumn : int { CLOSER_UNSET, CLOSER_WITH_BODY, CLOSER_AT_OPENER };

// Comment lines: at the level of the code around them, or, for those that
// start at column 0 (commented-out code, banners), left there. Default: at
// the code's level.
enum CommentColumn : int { COMMENTS_UNSET, COMMENTS_AT_CODE, COMMENTS_KEEP_ZERO };

// Preprocessor lines: at column 0; one step in for each #if open around
// them; or at the level of the code around them. Default: column 0.
enum DirectiveColumn : int {
  DIRECTIVES_UNSET,
  DIRECTIVES_AT_ZERO,
  DIRECTIVES_NESTED,
  DIRECTIVES_AT_CODE,
};

// The statements between #if and #endif (and the # lines among them that
// stand at the code's level): at their block's column, or one step in for
// each #if open around them, inside routines (counting the #if lines opened
// in the routine), outside them (the file's own statements and #define
// lines, not a routine's first line), or both. Default: at their block's.
enum ConditionalCode : int {
  IF_CODE_UNSET,
  IF_CODE_FLAT,
  IF_CODE_NESTED,
  IF_CODE_NESTED_OUTSIDE,
  IF_CODE_NESTED_INSIDE,
};

// Inside CLASS ... ENDCLASS, the section labels (EXPORTED:, HIDDEN:,
// PROTECTED:, VISIBLE:): one step in like the members, or at the CLASS
// line's column. Default: one step in.
enum SectionColumn : int { SECTIONS_UNSET, SECTIONS_WITH_MEMBERS, SECTIONS_AT_CLASS };

// Where ENDCLASS (END CLASS) stands: at the CLASS line's column, or one
// step in, at the members' column. Default: at the CLASS line's.
enum EndclassColumn : int { ENDCLASS_UNSET, ENDCLASS_AT_CLASS, ENDCLASS_WITH_MEMBERS };

// Whether the file's lines keep the columns they have: a file indented at
// no consistent step (its maintainers' or many hands') shows no style to
// mend it to, and is left as it stands rather than moved to another.
// Default: lines are placed.
enum LineColumns : int { LINE_COLUMNS_UNSET, LINE_COLUMNS_PLACED, LINE_COLUMNS_KEPT };

// The value of an offset stated as "one step" (--for-offset=step), or of a
// minority step stated as none: set, so that nothing is read over it, and
// below 1, so that it shifts nothing.
constexpr int64_t STATED_ONE_STEP = -1;
constexpr int64_t STATED_NO_STEP = -1;
// The value of the ELSE offset stated as 0 (--else-offset=0): set, and
// below 1, so that ELSE stays at its IF's column.
constexpr int64_t STATED_NO_OFFSET = -1;

// What indentation is written with: tabs (as many as the column holds, then
// the spaces that line a continued line up) or spaces. Default: spaces.
enum IndentStyle : int { INDENT_STYLE_UNSET, INDENT_WITH_SPACES, INDENT_WITH_TABS };

struct HouseStyle {
  int64_t step;            // columns a block; 0 unset (default 3)
  int routine_bodies;      // a RoutineBodies
  int return_column;       // a ReturnColumn
  int case_column;         // a CaseColumn
  int declaration_column;  // a DeclarationColumn
  int closer_column;       // a CloserColumn
  int comment_column;      // a CommentColumn
  int directive_column;    // a DirectiveColumn
  int section_column;      // a SectionColumn
  int indent_style;        // an IndentStyle
  // Columns of a tab, in the blanks read and written; 0 unset (the step
  // given, else 8). Stated only: a file cannot show it.
  int64_t tab_width;
  // The commands indented as blocks (command_blocks.h), and whether the
  // list is set (stated by "--command-blocks=" or .editorconfig, or the
  // default's), so that a list set empty ("none") is told apart from an
  // unset one, which what the file shows fills. Default: none.
  CommandBlocks commands;
  int commands_set;  // 1 set; 0 unset
  int line_columns;  // a LineColumns
  // Columns from FOR to its statements, and from CASE (OTHERWISE,
  // DEFAULT) to its own, where the file lines them up after the word
  // rather than one step in (FOR +4, CASE +5); 0 unset, STATED_ONE_STEP:
  // one step (the default). Read with the file's own step: a step stated
  // leaves them to what is stated beside it.
  int64_t for_offset;
  int64_t branch_offset;
  // Columns from a routine's first line to its body's statements where the
  // file indents bodies by another step than blocks (bodies 2 or 4 in,
  // blocks by 3); 0 unset, STATED_ONE_STEP: one step. Read like the two
  // above.
  int64_t body_offset;
  // In a file that mixes tabs and spaces, the step of the lines indented the
  // other way (in spaces in a file in tabs, in tabs in one in spaces): such a
  // line keeps its blanks where they put it at its level that way. 0 unset,
  // STATED_NO_STEP: every line is written the file's way (the default). A
  // step or an indent style stated leaves it to what is stated beside it.
  int64_t minority_step;
  int conditional_code;  // a ConditionalCode
  int endclass_column;   // an EndclassColumn
  // Columns from IF to its ELSE and ELSEIF lines, where the file stands them
  // off IF by fewer than a step (IF at 3, ELSE at 4, the statements at 6);
  // 0 unset, STATED_NO_OFFSET: at IF's column (the default). An offset of a
  // step or more is none.
  int64_t else_offset;
};

// `first` with each of its unset fields taken from `then`.
inline HouseStyle merge_styles(const HouseStyle& first, const HouseStyle& then) {
  auto pick = [](int64_t a, int64_t b) { return a != 0 ? a : b; };
  HouseStyle merged;
  merged.step = pick(first.step, then.step);
  merged.routine_bodies = static_cast<int>(pick(first.routine_bodies, then.routine_bodies));
  merged.return_column = static_cast<int>(pick(first.return_column, then.return_column));
  merged.case_column = static_cast<int>(pick(first.case_column, then.case_column));
  merged.declaration_column =
      static_cast<int>(pick(first.declaration_column, then.declaration_column));
  merged.closer_column = static_cast<int>(pick(first.closer_column, then.closer_column));
  merged.comment_column = static_cast<int>(pick(first.comment_column, then.comment_column));
  merged.directive_column = static_cast<int>(pick(first.directive_column, then.directive_column));
  merged.section_column = static_cast<int>(pick(first.section_column, then.section_column));
  merged.endclass_column = static_cast<int>(pick(first.endclass_column, then.endclass_column));
  merged.conditional_code = static_cast<int>(pick(first.conditional_code, then.conditional_code));
  merged.indent_style = static_cast<int>(pick(first.indent_style, then.indent_style));
  merged.else_offset = pick(first.else_offset, then.else_offset);
  // A step stated places the lines, whatever the file shows.
  merged.line_columns = first.line_columns != 0 ? first.line_columns
                        : first.step != 0       ? static_cast<int>(LINE_COLUMNS_PLACED)
                                                : then.line_columns;
  merged.tab_width = pick(first.tab_width, then.tab_width);
  bool first_has_commands = first.commands_set != 0 || first.commands.count > 0;
  merged.commands = first_has_commands ? first.commands : then.commands;
  merged.commands_set = static_cast<int>(pick(first.commands_set, then.commands_set));
  bool stepped = first.step != 0;
  merged.for_offset = stepped ? first.for_offset : pick(first.for_offset, then.for_offset);
  merged.branch_offset =
      stepped ? first.branch_offset : pick(first.branch_offset, then.branch_offset);
  merged.body_offset = stepped ? first.body_offset : pick(first.body_offset, then.body_offset);
  bool styled = stepped || first.indent_style != 0;
  merged.minority_step =
      styled ? first.minority_step : pick(first.minority_step, then.minority_step);
  return merged;
}

inline bool same_styles(const HouseStyle& a, const HouseStyle& b) {
  return a.step == b.step && a.routine_bodies == b.routine_bodies &&
         a.return_column == b.return_column && a.case_column == b.case_column &&
         a.declaration_column == b.declaration_column && a.closer_column == b.closer_column &&
         a.comment_column == b.comment_column && a.directive_column == b.directive_column &&
         a.section_column == b.section_column && a.endclass_column == b.endclass_column &&
         a.conditional_code == b.conditional_code && a.indent_style == b.indent_style &&
         a.line_columns == b.line_columns && a.for_offset == b.for_offset &&
         a.branch_offset == b.branch_offset && a.body_offset == b.body_offset &&
         a.minority_step == b.minority_step && a.else_offset == b.else_offset &&
         a.tab_width == b.tab_width && same_command_blocks(a.commands, b.commands);
}

}  // namespace marqueth
