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

// Inside CLASS ... ENDCLASS, the section labels (EXPORTED:, HIDDEN:,
// PROTECTED:, VISIBLE:): one step in like the members, or at the CLASS
// line's column. Default: one step in.
enum SectionColumn : int { SECTIONS_UNSET, SECTIONS_WITH_MEMBERS, SECTIONS_AT_CLASS };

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
  merged.indent_style = static_cast<int>(pick(first.indent_style, then.indent_style));
  merged.tab_width = pick(first.tab_width, then.tab_width);
  bool first_has_commands = first.commands_set != 0 || first.commands.count > 0;
  merged.commands = first_has_commands ? first.commands : then.commands;
  merged.commands_set = static_cast<int>(pick(first.commands_set, then.commands_set));
  return merged;
}

inline bool same_styles(const HouseStyle& a, const HouseStyle& b) {
  return a.step == b.step && a.routine_bodies == b.routine_bodies &&
         a.return_column == b.return_column && a.case_column == b.case_column &&
         a.declaration_column == b.declaration_column && a.closer_column == b.closer_column &&
         a.comment_column == b.comment_column && a.directive_column == b.directive_column &&
         a.section_column == b.section_column && a.indent_style == b.indent_style &&
         a.tab_width == b.tab_width && same_command_blocks(a.commands, b.commands);
}

}  // namespace marqueth
