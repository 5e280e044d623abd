#include "format/harbour/house_style_reading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "format/leading_blanks.h"

namespace marqueth {
namespace {

HouseStyle read(const std::string& text) {
  auto reader = std::make_unique<StyleReader>();
  return read_house_style(*reader, text.data(), text.size(), DEFAULT_TAB_WIDTH);
}

// Two routines in harbour/core's own style.
const char* const CORE =
    "FUNCTION a( x )\n"
    "\n"
    "   LOCAL y\n"
    "\n"
    "   IF x\n"
    "      y := 1\n"
    "   ENDIF\n"
    "\n"
    "   RETURN y\n"
    "\n"
    "FUNCTION b( x )\n"
    "\n"
    "   LOCAL z\n"
    "\n"
    "   DO CASE\n"
    "   CASE x\n"
    "      z := 1\n"
    "   ENDCASE\n"
    "\n"
    "   RETURN z\n";

// FOR's and CASE's statements lined up after the word are read as such
// beside the step; where they stand one step in, nothing is.
TEST(ReadHouseStyle, ReadsStatementsLinedUpAfterForAndCase) {
  HouseStyle lined = read(
      "FUNCTION a( x )\n   FOR i := 1 TO 3\n       y := i\n       z := i\n   NEXT\n"
      "   DO CASE\n   CASE x\n        y := 1\n        z := 2\n   ENDCASE\n   IF x\n      y := 1\n"
      "   ENDIF\n   RETURN y\n");
  EXPECT_EQ(lined.step, 3);
  EXPECT_EQ(lined.for_offset, 4);
  EXPECT_EQ(lined.branch_offset, 5);
  HouseStyle core = read(CORE);
  EXPECT_EQ(core.for_offset, 0);
  EXPECT_EQ(core.branch_offset, 0);
}

// Statements lined up after FOR are read against those one step in; lines
// out of place at other offsets count against neither, unless they
// outnumber the lined-up ones; lines left flat, at FOR's column, never.
TEST(ReadHouseStyle, LinedUpStatementsAreReadPastLinesOutOfPlace) {
  auto with_fors = [](const std::string& columns) {
    std::string text = "FUNCTION a( x )\n   IF x\n      y := 1\n      z := 2\n   ENDIF\n";
    for (char column : columns) {
      text += "   FOR i := 1 TO 3\n" + std::string(static_cast<size_t>(column - '0'), ' ') +
              "y := i\n   NEXT\n";
    }
    return text + "   RETURN y\n";
  };
  struct Row {
    std::string columns;  // of each FOR's statement, FOR at 3
    int64_t for_offset;
  };
  const Row rows[] = {
      {"777689", 4},   // three lined up, one a step in, two elsewhere
      {"7768999", 0},  // more elsewhere than lined up
      {"7766", 0},     // no more lined up than a step in
      {"7773333", 4},  // three lined up, four left flat at FOR's column
  };
  for (const Row& row : rows) {
    HouseStyle style = read(with_fors(row.columns));
    EXPECT_EQ(style.step, 3) << row.columns;
    EXPECT_EQ(style.for_offset, row.for_offset) << row.columns;
  }
}

// Bodies indented by another step than blocks: the blocks give the step,
// the bodies their own offset; where declarations stand a block's step in,
// the file shows no such body.
TEST(ReadHouseStyle, ReadsABodyOffsetApartFromTheStep) {
  const char* body_by_two =
      "FUNCTION a( x )\n  LOCAL y\n  IF x\n     y := 1\n     z := 2\n  ENDIF\n  y := 3\n"
      "  RETURN y\n";
  HouseStyle style = read(body_by_two);
  EXPECT_EQ(style.step, 3);
  EXPECT_EQ(style.body_offset, 2);
  EXPECT_EQ(style.declaration_column, DECLARATIONS_AT_BODY);
  EXPECT_EQ(read(CORE).body_offset, 0);
  HouseStyle declared = read(
      "FUNCTION a( x )\n   LOCAL y\n   LOCAL z\n  IF x\n     y := 1\n     z := 2\n  ENDIF\n"
      "  y := 3\n  x := 4\n");
  EXPECT_EQ(declared.body_offset, 0);
}

// Code nested under #if lines is read from the first statement after each
// #if: inside routines under a #if written in from column 0, outside them
// at the file's top level (not a class's members); apart from each other.
TEST(ReadHouseStyle, ReadsCodeNestedUnderIfLinesInsideAndOutsideRoutines) {
  const std::string inside =
      "FUNCTION a( x )\n   LOCAL y\n   #ifdef A\n      y := 1\n   #endif\n   #ifdef B\n"
      "      y := 2\n   #endif\n   IF x\n      y := 3\n   ENDIF\n   RETURN y\n";
  const std::string outside = "#ifdef A\n   #define B 1\n#endif\n#ifdef C\n   REQUEST D\n#endif\n";
  const std::string members =
      "CLASS T\n#ifdef A\n   VAR a\n#endif\n#ifdef B\n   VAR b\n#endif\nENDCLASS\n";
  const std::string flat =
      "FUNCTION a( x )\n   LOCAL y\n   #ifdef A\n   y := 1\n   #endif\n   #ifdef B\n"
      "   y := 2\n   #endif\n   IF x\n      y := 3\n   ENDIF\n   RETURN y\n";
  struct Row {
    std::string text;
    int conditional_code;
  };
  const Row rows[] = {
      {inside, IF_CODE_NESTED_INSIDE},
      {outside + inside, IF_CODE_NESTED},
      {outside + CORE, IF_CODE_NESTED_OUTSIDE},
      {members + CORE, IF_CODE_UNSET},
      {flat, IF_CODE_FLAT},
      {CORE, IF_CODE_UNSET},
  };
  for (const Row& row : rows) {
    HouseStyle style = read(row.text);
    EXPECT_EQ(style.step, 3) << row.text;
    EXPECT_EQ(style.conditional_code, row.conditional_code) << row.text;
  }
}

TEST(ReadHouseStyle, ReadsEachAspectWhereTheFileShowsIt) {
  HouseStyle core = read(CORE);
  EXPECT_EQ(core.step, 3);
  EXPECT_EQ(core.routine_bodies, BODIES_INDENTED);
  EXPECT_EQ(core.return_column, RETURN_AT_BODY);
  EXPECT_EQ(core.declaration_column, DECLARATIONS_AT_BODY);
  EXPECT_EQ(core.case_column, CASE_AT_OPENER);

  HouseStyle wide = read(
      "FUNCTION a( x )\nLOCAL y\n    IF x\n        y := 1\n    ENDIF\nRETURN y\n"
      "FUNCTION b( x )\nLOCAL z\n    DO CASE\n        CASE x\n            z := 1\n    ENDCASE\n"
      "RETURN z\n");
  EXPECT_EQ(wide.step, 4);
  EXPECT_EQ(wide.return_column, RETURN_AT_ROUTINE);
  EXPECT_EQ(wide.declaration_column, DECLARATIONS_AT_ROUTINE);
  EXPECT_EQ(wide.case_column, CASE_INDENTED);

  HouseStyle flat = read("PROCEDURE p\nIF a\n   x()\nENDIF\nFOR i := 1 TO 2\n   y()\nNEXT\n");
  EXPECT_EQ(flat.step, 3);
  EXPECT_EQ(flat.routine_bodies, BODIES_FLAT);

  HouseStyle nested = read(
      "#ifdef A\n  #ifdef B\n    #define C\n  #endif\n#endif\n"
      "FUNCTION f\n  IF a\n    x()\n  ENDIF\n  RETURN 1\n");
  EXPECT_EQ(nested.step, 2);
  EXPECT_EQ(nested.directive_column, DIRECTIVES_NESTED);

  HouseStyle closers = read(
      "FUNCTION f\n   a := {|x|\n      RETURN x\n   }\n   b := {|y|\n"
      "      RETURN y\n   }\n   RETURN a\n");
  EXPECT_EQ(closers.closer_column, CLOSER_AT_OPENER);
}

// ENDCLASS (END CLASS) one step in from CLASS, or at its column, where the
// file's closers agree; where they are split, neither is read.
TEST(ReadHouseStyle, ReadsWhereTheClassesAreClosed) {
  const std::string with_members =
      "CLASS A FROM B\n   DATA c\n   METHOD d\n   ENDCLASS\n"
      "CREATE CLASS E\n   EXPORTED:\n   VAR f\n   END CLASS\n";
  const std::string at_class = "CLASS G\n   DATA h\nENDCLASS\nCLASS I\n   DATA j\nEND CLASS\n";
  EXPECT_EQ(read(with_members).endclass_column, ENDCLASS_WITH_MEMBERS);
  EXPECT_EQ(read(with_members + CORE).endclass_column, ENDCLASS_WITH_MEMBERS);
  EXPECT_EQ(read(at_class).endclass_column, ENDCLASS_AT_CLASS);
  EXPECT_EQ(read(with_members + at_class).endclass_column, ENDCLASS_UNSET);
  EXPECT_EQ(read(CORE).endclass_column, ENDCLASS_UNSET);
  // A closer pasted a step in with the members before it shows nothing.
  const std::string pasted = "CLASS K\n   DATA l\n      DATA m\n   ENDCLASS\n";
  EXPECT_EQ(read(pasted + CORE).endclass_column, ENDCLASS_UNSET);
  EXPECT_EQ(read(pasted + at_class + CORE).endclass_column, ENDCLASS_AT_CLASS);
  // The closers count for no other aspect: the members still show the step.
  EXPECT_EQ(read(with_members).step, 3);
}

// ELSE and ELSEIF a few columns right of their IF, fewer than a step, where
// most IF blocks show it, each by its first branch; nothing from a CATCH or
// RECOVER, from ELSE lines with no branch further in before them, a step
// off, or in tabs.
TEST(ReadHouseStyle, ReadsWhereElseStandsOffItsIf) {
  struct Case {
    const char* text;
    int64_t else_offset;
  };
  const Case cases[] = {
      {"FUNCTION f()\n   IF a\n      b()\n    ELSE\n      c()\n   ENDIF\n"
       "   IF d\n      e()\n    ELSEIF g\n      h()\n   ENDIF\n   RETURN NIL\n",
       1},
      {"FUNCTION f()\n    IF a\n        b()\n      ELSE\n        c()\n    ENDIF\n"
       "    IF d\n        e()\n      ELSE\n        h()\n    ENDIF\n    RETURN NIL\n",
       2},
      // A minority at IF's column.
      {"FUNCTION f()\n   IF a\n      b()\n    ELSE\n      c()\n   ENDIF\n"
       "   IF d\n      e()\n    ELSE\n      h()\n   ENDIF\n"
       "   IF i\n      j()\n   ELSE\n      k()\n   ENDIF\n   RETURN NIL\n",
       1},
      // Split as many each way.
      {"FUNCTION f()\n   IF a\n      b()\n    ELSE\n      c()\n   ENDIF\n"
       "   IF i\n      j()\n   ELSE\n      k()\n   ENDIF\n   RETURN NIL\n",
       0},
      // One IF of many ELSEIF lines.
      {"FUNCTION f()\n   IF a\n      b()\n    ELSEIF c\n      d()\n    ELSEIF e\n      g()\n"
       "    ELSE\n      h()\n   ENDIF\n   RETURN NIL\n",
       0},
      // Left a column in after their IF blocks were flattened.
      {"FUNCTION f()\nIF a\nb()\n ELSE\nc()\nENDIF\nIF d\ne()\n ELSE\ng()\nENDIF\n"
       "   x := 1\n   IF h\n      i()\n   ENDIF\n   RETURN NIL\n",
       0},
      // A step off is an ELSE out of place.
      {"FUNCTION f()\n   IF a\n      b()\n      ELSE\n      c()\n   ENDIF\n"
       "   IF d\n      e()\n      ELSE\n      h()\n   ENDIF\n   RETURN NIL\n",
       0},
      {"FUNCTION f()\n   TRY\n      b()\n    CATCH\n      c()\n   END\n"
       "   BEGIN SEQUENCE\n      e()\n    RECOVER\n      h()\n   END\n   RETURN NIL\n",
       0},
      {"FUNCTION f()\n\tIF a\n\t\tb()\n\t ELSE\n\t\tc()\n\tENDIF\n"
       "\tIF d\n\t\te()\n\t ELSE\n\t\th()\n\tENDIF\n\tRETURN NIL\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read(c.text).else_offset, c.else_offset);
  }
  // ELSE lines count for no other aspect: the bodies still show the step.
  EXPECT_EQ(read(cases[0].text).step, 3);
}

// Flat bodies are read where the routines start flat, not where a run of
// flat lines outnumbers the bodies' others in routines that start a step
// in; a flat routine's stray first line, or those out of place by another
// offset than the step, decide nothing against them.
TEST(ReadHouseStyle, ReadsFlatBodiesFromHowTheRoutinesStart) {
  const std::string flat_run = "? 1\n? 2\n? 3\n? 4\n? 5\n? 6\n? 7\n? 8\n";
  const std::string block = "IF a\n   x()\nENDIF\n";
  struct Row {
    std::string text;
    int routine_bodies;
  };
  const Row rows[] = {
      {"FUNCTION a\n   x()\n   RETURN 1\nFUNCTION b\n   y()\n" + flat_run +
           "   IF b\n      y()\n   ENDIF\n   RETURN 2\n",
       BODIES_UNSET},
      {"FUNCTION a\n" + block + "RETURN 1\nFUNCTION b\n   y()\n" + block + flat_run +
           "RETURN 2\nFUNCTION c\nz()\n" + block + "RETURN 3\n",
       BODIES_FLAT},
      {"FUNCTION a\n  y()\n" + block + block + flat_run + "RETURN 1\nFUNCTION b\n  w()\n" + block +
           "RETURN 2\nFUNCTION c\nz()\n" + block + "RETURN 3\n",
       BODIES_FLAT},
  };
  for (const Row& row : rows) {
    HouseStyle style = read(row.text);
    EXPECT_EQ(style.step, 3) << row.text;
    EXPECT_EQ(style.routine_bodies, row.routine_bodies) << row.text;
  }
}

// Statements of blocks indented from their openers show where the body
// around them stands: a routine whose first lines were left flat is read
// as indented where more of them stand under blocks a step in than the
// body has flat lines, but not for a few lines pasted in.
TEST(ReadHouseStyle, BlocksUnderIndentedBodiesOutweighAFlatStart) {
  const std::string flat_run = "? 1\n? 2\n? 3\n? 4\n? 5\n? 6\n? 7\n? 8\n";
  const std::string indented =
      "   IF a\n      v()\n      w()\n      x()\n      y()\n      z()\n   ENDIF\n";
  const std::string pasted = "   IF b\n      y()\n      z()\n   ENDIF\n";
  struct Row {
    std::string body;  // of FUNCTION a, before its RETURN
    int routine_bodies;
  };
  const Row rows[] = {
      {flat_run + indented + indented, BODIES_UNSET},
      {flat_run + "? 9\n? 10\n" + pasted, BODIES_FLAT},
  };
  for (const Row& row : rows) {
    HouseStyle style = read("FUNCTION a\n" + row.body + "   RETURN 1\n");
    EXPECT_EQ(style.routine_bodies, row.routine_bodies) << row.body;
  }
}

// An aspect is read from its lines at one of its two ways; lines at
// another offset (pasted in out of place) count against neither, unless
// they stand further in and outnumber the way they would overrule.
TEST(ReadHouseStyle, LinesAtNeitherWayCountAgainstNeither) {
  auto with_cases = [](const std::string& columns) {
    std::string text = "FUNCTION f( n )\n   IF n\n      n := 1\n   ENDIF\n   DO CASE\n";
    for (char column : columns) {
      std::string blanks(static_cast<size_t>(column - '0'), ' ');
      text += blanks + "CASE n\n" + blanks + "   x()\n";
    }
    return text + "   ENDCASE\n   RETURN n\n";
  };
  struct Row {
    std::string columns;  // of the CASE lines, DO CASE at 3
    int case_column;
  };
  const Row rows[] = {
      {"666613", CASE_INDENTED},  // four at the step, one at DO CASE's, one elsewhere
      {"66635", CASE_INDENTED},    {"6614578", CASE_UNSET},  // more elsewhere than at the step
      {"66600112", CASE_INDENTED},  // more left of DO CASE, which no style puts there
      {"333358", CASE_AT_OPENER},
  };
  for (const Row& row : rows) {
    HouseStyle style = read(with_cases(row.columns));
    EXPECT_EQ(style.step, 3) << row.columns;
    EXPECT_EQ(style.case_column, row.case_column) << row.columns;
  }
}

// The step is read where it is clearly ahead of the next step and of the
// lines wider in, and more lines show it than stand flat: a run of lines
// left flat does not hide it; flat code, more flat than indented, shows none.
TEST(ReadHouseStyle, AStepIsReadPastARunOfFlatLines) {
  const std::string indented =
      "   IF a\n      v()\n      w()\n      x()\n      y()\n      z()\n   ENDIF\n";
  const std::string flat = "IF b\nx()\ny()\nz()\nw()\nENDIF\n";
  struct Row {
    std::string body;
    int64_t step;
  };
  const Row rows[] = {
      {indented + indented + flat, 3},
      {indented + flat + flat, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(read("FUNCTION f\n" + row.body + "   RETURN 1\n").step, row.step) << row.body;
  }
}

// A comment line at column 0 inside indented code, or under a routine's
// first line, is kept there where the code after it stands indented
// (commented-out code, a note on the routine); where that code is at 0
// too, inside a block or among the body's statements, the comment was left
// flat with it and shows nothing of where comments stand.
TEST(ReadHouseStyle, ACommentLeftFlatWithItsCodeShowsNoCommentsAtZero) {
  auto with_run = [](const std::string& run) {
    return "FUNCTION a( x )\n   // one\n   y := 0\n   z := 0\n   IF x\n      // two\n"
           "      y := 1\n      // three\n      z := 1\n      w := 1\n" +
           run + "   ENDIF\n   RETURN y\n";
  };
  struct Row {
    std::string run;  // after the indented lines, inside IF x
    int comment_column;
  };
  const Row rows[] = {
      {"// three\nIF y\nz := 2\nENDIF\n", COMMENTS_AT_CODE},          // left flat
      {"// z := 2\n      IF y\n         z := 3\n      ENDIF\n", COMMENTS_KEEP_ZERO},  // kept
      {"// three\n// four\nz := 2\n", COMMENTS_AT_CODE},               // a run of them
      {"// z := 2\n   ENDIF\n   IF x\n      y := 2\n", COMMENTS_KEEP_ZERO},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(read(with_run(row.run)).comment_column, row.comment_column) << row.run;
  }
  // Before the body's own statements: under a routine's first line with
  // its body indented, or left flat with the body's first lines or with
  // statements after indented ones.
  const std::string rest = "   IF x\n      // two\n      y := 1\n      // three\n      z := 1\n"
                           "   ENDIF\n   RETURN y\n";
  const Row in_body[] = {
      {"FUNCTION a( x )\n// about a\n   y := 0\n   z := 0\n" + rest, COMMENTS_KEEP_ZERO},
      {"FUNCTION a( x )\n// about a\ny := 0\nz := 0\n" + rest, COMMENTS_AT_CODE},
      {"FUNCTION a( x )\n   y := 0\n// then\nz := 0\nw := 0\n" + rest, COMMENTS_AT_CODE},
  };
  for (const Row& row : in_body) {
    EXPECT_EQ(read(row.run).comment_column, row.comment_column) << row.run;
  }
}

// Lines indented at no step that even a third of them show keep their
// columns, though one step leads the others; where a third show it, the
// step is read.
TEST(ReadHouseStyle, LinesAtNoConsistentStepKeepTheirColumnsThoughAStepLeads) {
  auto with_columns = [](const std::string& columns) {
    std::string text = "FUNCTION f\n";
    for (char column : columns) {
      text += std::string(static_cast<size_t>(column - '0'), ' ') + "x()\n";
    }
    return text;
  };
  HouseStyle uneven = read(with_columns("333333224455667788"));
  EXPECT_EQ(uneven.line_columns, LINE_COLUMNS_KEPT);
  EXPECT_EQ(uneven.step, 0);
  HouseStyle stepped = read(with_columns("3333333224455667788"));
  EXPECT_EQ(stepped.line_columns, LINE_COLUMNS_UNSET);
  EXPECT_EQ(stepped.step, 3);
}

// In tabs a line a whole number of tabs in stands at some level: lines a
// tab too deep or too shallow are out of place, and the file keeps no
// columns of its own. The same lines in spaces, at one, two and three
// steps, keep theirs.
TEST(ReadHouseStyle, LinesAWholeNumberOfTabsInKeepNoColumns) {
  auto with_levels = [](const std::string& levels, const std::string& level) {
    std::string text = "FUNCTION f\n";
    for (char count : levels) {
      for (char i = '0'; i < count; ++i) text += level;
      text += "x()\n";
    }
    return text;
  };
  const std::string levels = "111122223330000";
  HouseStyle in_tabs = read(with_levels(levels, "\t"));
  EXPECT_EQ(in_tabs.line_columns, LINE_COLUMNS_UNSET);
  EXPECT_EQ(in_tabs.indent_style, INDENT_WITH_TABS);
  EXPECT_EQ(read(with_levels(levels, "   ")).line_columns, LINE_COLUMNS_KEPT);
}

// The step of the lines indented the other way is theirs alone: code at
// column 0 in a file in tabs (blocks that lost their blanks) is not flat
// code in spaces.
TEST(ReadHouseStyle, TheMinorityStepIsReadWithoutLinesAtColumnZero) {
  std::string text = "CLASS T\n   DATA a\n   DATA b\n   METHOD New()\n   METHOD Load()\nENDCLASS\n";
  for (const char* name : {"New", "Load", "Save"}) {
    text +=
        std::string("METHOD ") + name + "() CLASS T\n\tIF ::a\nx()\ny()\n\tENDIF\nRETURN Self\n";
  }
  HouseStyle style = read(text);
  EXPECT_EQ(style.indent_style, INDENT_WITH_TABS);
  EXPECT_EQ(style.minority_step, 3);
}

// Two routines, one starting a step in and one flat with twice its lines:
// in tabs the flat one lost its blanks; in spaces the bodies are flat.
TEST(ReadHouseStyle, InTabsAsManyRoutinesStartingATabInAsFlatShowNoFlatBodies) {
  auto routines = [](const std::string& level) {
    return "FUNCTION f( a )\n" + level + "LOCAL b := 1\n" + level + "IF a\n" + level + level +
           "b := 2\n" + level + "ENDIF\n" + level +
           "RETURN b\n\nFUNCTION g( a )\nLOCAL c := 1\n"
           "c := c + a\nc := c * a\nc := c - a\nc := c / a\nRETURN c\n";
  };
  EXPECT_NE(read(routines("\t")).routine_bodies, BODIES_FLAT);
  EXPECT_EQ(read(routines("   ")).routine_bodies, BODIES_FLAT);
}

// So it is for the declarations: one routine's at the routine's column
// outnumber another's a step in; in spaces they stand at the routine.
TEST(ReadHouseStyle, InTabsAsManyRoutinesDeclaringATabInAsAtTheRoutineShowNeither) {
  auto routines = [](const std::string& level) {
    return "FUNCTION f( a )\n" + level + "LOCAL b := 1\n" + level + "IF a\n" + level + level +
           "b := 2\n" + level + "ENDIF\n" + level +
           "RETURN b\n\nFUNCTION g( a )\nLOCAL c := 1\n"
           "LOCAL d := 2\nLOCAL e := 3\nLOCAL f := 4\n" +
           level + "IF a\n" + level + level + "c := d\n" + level + "ENDIF\n" + level + "RETURN c\n";
  };
  EXPECT_EQ(read(routines("\t")).declaration_column, DECLARATIONS_UNSET);
  EXPECT_EQ(read(routines("   ")).declaration_column, DECLARATIONS_AT_ROUTINE);
}

// In tabs CASE lines two tabs in from DO CASE are a tab too deep, and show
// CASE a tab in; in spaces two steps in show neither way.
TEST(ReadHouseStyle, InTabsLinesTwoTabsInShowOneTabIn) {
  auto do_case = [](const std::string& level) {
    return "FUNCTION f( c )\n" + level + "IF c\n" + level + level + "x()\n" + level + "ENDIF\n" +
           level + "DO CASE\n" + level + level + level + "CASE c\n" + level + level + level +
           level + "y()\n" + level + level + level + "OTHERWISE\n" + level + level + level + level +
           "z()\n" + level + "ENDCASE\n" + level + "RETURN c\n";
  };
  EXPECT_EQ(read(do_case("\t")).case_column, CASE_INDENTED);
  EXPECT_EQ(read(do_case("   ")).case_column, CASE_UNSET);
}

TEST(ReadHouseStyle, AFileThatShowsNoStepShowsNothing) {
  const std::string shown[] = {
      "", "? 1\n",
      "FUNCTION f\nIF a\nx()\nENDIF\nFOR i := 1 TO 2\ny()\nNEXT\nRETURN 1\n",  // flat
  };
  for (const std::string& text : shown) {
    HouseStyle style = read(text);
    EXPECT_EQ(style.step, 0) << text;
    EXPECT_EQ(style.routine_bodies, BODIES_UNSET) << text;
    EXPECT_EQ(style.return_column, RETURN_UNSET) << text;
  }
  // Split between steps of 2 and 4: no step, though the bodies are flat.
  HouseStyle split = read("FUNCTION f\nIF a\n  x()\nENDIF\nIF b\n    y()\nENDIF\n");
  EXPECT_EQ(split.step, 0);
  EXPECT_EQ(split.routine_bodies, BODIES_FLAT);
}

// Bodies indented at no clear step still show RETURN at the routine's
// column; flat bodies, as flat code has them, show nothing of it.
TEST(ReadHouseStyle, ReadsReturnAtTheRoutineWithoutAStep) {
  const std::string uneven =
      "FUNCTION a\n   x()\n      y()\nRETURN 1\nFUNCTION b\n  x()\n     y()\nRETURN 2\n";
  HouseStyle style = read(uneven);
  EXPECT_EQ(style.step, 0);
  EXPECT_EQ(style.return_column, RETURN_AT_ROUTINE);
  HouseStyle flat = read("FUNCTION a\nx()\ny()\nRETURN 1\nFUNCTION b\nx()\nz()\nRETURN 2\n");
  EXPECT_EQ(flat.return_column, RETURN_UNSET);
}

// A file in tabs shows tabs, and its step in columns of the tab width; its
// lines indented with spaces are left out of the count, as those with tabs
// are in a file indented with spaces.
TEST(ReadHouseStyle, AFileInTabsShowsItsStyleInTabs) {
  const char* in_tabs = "FUNCTION f\n\tIF a\n\t\tx()\n   z()\n\tENDIF\n\tIF b\n\t\ty()\n\tENDIF\n";
  HouseStyle style = read(in_tabs);
  EXPECT_EQ(style.indent_style, INDENT_WITH_TABS);
  EXPECT_EQ(style.step, 8);
  auto reader = std::make_unique<StyleReader>();
  EXPECT_EQ(read_house_style(*reader, in_tabs, std::strlen(in_tabs), 4).step, 4);
  HouseStyle in_spaces =
      read("FUNCTION f\n   IF a\n      x()\n\ty()\n   ENDIF\n   IF b\n      y()\n   ENDIF\n");
  EXPECT_EQ(in_spaces.indent_style, INDENT_WITH_SPACES);
  EXPECT_EQ(in_spaces.step, 3);
  EXPECT_EQ(read("FUNCTION f\nx()\n").indent_style, INDENT_STYLE_UNSET);
}

// In tabs a level is a tab: a file of too few lines, or too uneven ones,
// to show a step still shows its other aspects against one tab, and says
// which rest on little evidence. In spaces such a file shows nothing.
TEST(ReadHouseStyle, AFileInTabsWithoutAStepShowsItsAspectsAgainstATab) {
  HouseStyle short_one = read("PROCEDURE main()\n\t? 1\nRETURN\n");
  EXPECT_EQ(short_one.step, 0);
  EXPECT_EQ(short_one.routine_bodies, BODIES_INDENTED);
  EXPECT_EQ(short_one.return_column, RETURN_AT_ROUTINE);
  EXPECT_EQ(read("PROCEDURE main()\n   ? 1\nRETURN\n").return_column, RETURN_UNSET);
  const char* split = "PROCEDURE a()\n\t? 1\n\t\t? 2\nRETURN\n\nPROCEDURE b()\n\t\t? 3\n\tRETURN\n";
  auto reader = std::make_unique<StyleReader>();
  HouseStyle doubts{};
  HouseStyle style =
      read_house_style(*reader, split, std::strlen(split), DEFAULT_TAB_WIDTH, nullptr, &doubts);
  EXPECT_EQ(style.step, 0);
  EXPECT_EQ(style.return_column, RETURN_UNSET);
  EXPECT_EQ(doubts.step, 1);
  EXPECT_EQ(doubts.return_column, 1);
}

// Code whose every line is flat (its few indented lines unindented) shows
// no indented line: where its TEXT lines and lines of blanks alone are led
// by tabs, the file is in tabs still; led by spaces, or with none, it shows
// nothing. So it is for code with as many lines led by tabs as by spaces.
TEST(ReadHouseStyle, FlatCodeIsInTheTabsOfItsOtherLines) {
  const char* flat_in_tabs =
      "PROCEDURE main()\nIF a\n? 1\n\t\nENDIF\nTEXT\n\t\tHello\nENDTEXT\nRETURN\n";
  EXPECT_EQ(read(flat_in_tabs).indent_style, INDENT_WITH_TABS);
  EXPECT_EQ(read("PROCEDURE main()\n? 1\n\t\nRETURN\n").indent_style, INDENT_WITH_TABS);
  const char* flat_in_spaces =
      "PROCEDURE main()\nIF a\n? 1\n   \nENDIF\nTEXT\n      Hello\nENDTEXT\n";
  EXPECT_EQ(read(flat_in_spaces).indent_style, INDENT_STYLE_UNSET);
  // Indented code says how the file is indented, whatever its other lines;
  // split evenly between tabs and spaces, it is in the way of its other
  // lines, or neither.
  EXPECT_EQ(read("PROCEDURE main()\n   ? 1\n\t\nTEXT\n\t\tHello\nENDTEXT\n").indent_style,
            INDENT_WITH_SPACES);
  EXPECT_EQ(read("PROCEDURE main()\n\t? 1\n   ? 2\n\t\nTEXT\n\t\tHello\nENDTEXT\n").indent_style,
            INDENT_WITH_TABS);
  EXPECT_EQ(read("PROCEDURE main()\n\t? 1\n   ? 2\n   \nTEXT\n      Hello\nENDTEXT\n").indent_style,
            INDENT_STYLE_UNSET);
}

// Tabs of 8 at a step of 3, as editors write it: the first two levels in
// spaces, the deeper ones in a tab then spaces. The lines short of a tab
// are read as the tab style's; a file in spaces with a few lines in tabs,
// or one whose tab-led lines are whole tabs, is read as before.
const char* const STEP_WITHIN_TABS =
    "FUNCTION f( a )\n   LOCAL b := 1\n   DO CASE\n      CASE a == 1\n\t b := 2\n\t IF b\n"
    "\t    x()\n\t    IF c\n\t       y()\n\t    ENDIF\n\t ENDIF\n      CASE a == 2\n"
    "\t b := 3\n   ENDCASE\n   DO WHILE a\n      a := g( a )\n      IF a\n\t a := 0\n"
    "      ENDIF\n   ENDDO\n   RETURN b\n";

TEST(ReadHouseStyle, AStepShortOfATabIsReadInTabs) {
  HouseStyle style = read(STEP_WITHIN_TABS);
  EXPECT_EQ(style.indent_style, INDENT_WITH_TABS);
  EXPECT_EQ(style.step, 3);
  EXPECT_EQ(style.case_column, CASE_INDENTED);
  std::string few_tabs =
      std::string(CORE) + CORE + CORE + "FUNCTION c\n   IF a\n\t x()\n   ENDIF\n";
  EXPECT_EQ(read(few_tabs).indent_style, INDENT_WITH_SPACES);
  HouseStyle whole_tabs = read(
      "FUNCTION f\n   x()\n   y()\n   z()\n\tIF a\n\t\tx()\n\tENDIF\n\tIF b\n\t\ty()\n\tENDIF\n"
      "   w()\n   v()\n   u()\n   t()\n");
  EXPECT_EQ(whole_tabs.indent_style, INDENT_WITH_SPACES);
}

// The lines indented the other way show their own step; a file that shows
// one way only shows none.
TEST(ReadHouseStyle, ReadsTheStepOfLinesIndentedTheOtherWay) {
  std::string routine_in_spaces =
      "FUNCTION h( a )\n   LOCAL c := 1\n   IF a\n      c := 2\n"
      "      IF c > 1\n         c := 3\n      ENDIF\n   ENDIF\n";
  std::string in_tabs =
      "FUNCTION f( a )\n\tIF a\n\t\tb := 2\n\tELSE\n\t\tb := 3\n\tENDIF\n"
      "\tFOR i := 1 TO 3\n\t\tg( i )\n\tNEXT\n\tRETURN b\n";
  HouseStyle mixed = read(in_tabs + in_tabs + routine_in_spaces);
  EXPECT_EQ(mixed.indent_style, INDENT_WITH_TABS);
  EXPECT_EQ(mixed.step, 8);
  EXPECT_EQ(mixed.minority_step, 3);
  EXPECT_EQ(read(in_tabs + in_tabs).minority_step, 0);
  EXPECT_EQ(read(CORE).minority_step, 0);
  // An indent style or a step stated writes every line that way.
  HouseStyle stated{};
  EXPECT_EQ(merge_styles(stated, mixed).minority_step, 3);
  stated.indent_style = INDENT_WITH_TABS;
  EXPECT_EQ(merge_styles(stated, mixed).minority_step, 0);
  stated = HouseStyle{};
  stated.step = 4;
  EXPECT_EQ(merge_styles(stated, mixed).minority_step, 0);
}

}  // namespace
}  // namespace marqueth
