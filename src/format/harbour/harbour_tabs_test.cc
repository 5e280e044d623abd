// The harbour dialect's indentation written in tabs, and the tab width in the
// columns of a line's blanks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "format/format_for_tests.h"
#include "format/formatter_state.h"
#include "format/harbour/house_style_reading.h"
#include "format/leading_blanks.h"
#include "format/run_options.h"

namespace marqueth {
namespace {

RunOptions in_style(int indent_style, int64_t tab_width = 0, int64_t step = 0) {
  RunOptions options{};
  options.dialect = DIALECT_HARBOUR;
  options.style.indent_style = indent_style;
  options.style.tab_width = tab_width;
  options.style.step = step;
  return options;
}

// Files indented with one tab a level, as their maintainers left them.
const char* const KEPT_IN_TABS[] = {
    "FUNCTION f( a )\n\tLOCAL b := 1\n\tIF a\n\t\tb := 2\n\tELSEIF b\n\t\tb := 3\n\tELSE\n"
    "\t\tb := 4\n\tENDIF\n\tRETURN b\n",
    "PROCEDURE p()\n\tDO CASE\n\tCASE a\n\t\tx()\n\tOTHERWISE\n\t\tFOR i := 1 TO 3\n"
    "\t\t\ty( i )\n\t\tNEXT\n\tENDCASE\n\tRETURN\n",
    // The spaces after the tabs line a continued line up; more tabs indent it.
    "FUNCTION f()\n\tx := a + ;\n\t     b + ;\n\t     c\n\tLOCAL d := 1, ;\n\t\te := 2\n\tRETURN "
    "x\n",
    // A comment's lines keep their tabs and spaces.
    "FUNCTION f()\n\t/*\n\t * note\n\t\t  indented\n\t */\n\t// line\n\tRETURN nil\n",
    // A code block over several lines.
    "FUNCTION f()\n\tAEval( a, {| x |\n\t\tg( x )\n\t\t} )\n\tRETURN nil\n",
    // Tabs after the line's first other character are its own.
    "FUNCTION f()\n\tx\t:= 1\t// one\n\tRETURN x\n",
};

TEST(HarbourTabs, TabIndentedFilesComeOutUnchanged) {
  for (const char* text : KEPT_IN_TABS) {
    EXPECT_EQ(formatted_in_lf(text, in_style(INDENT_WITH_TABS)), text);
    // One tab is one level at either width, so the bytes stay the same. The five spaces before b
    // in the continued line stay spaces too, though here they would fill a tab.
    EXPECT_EQ(formatted_in_lf(text, in_style(INDENT_WITH_TABS, 4)), text) << "at a width of 4";
  }
}

TEST(HarbourTabs, LinesOutOfPlaceAreMendedWithTabs) {
  const FormatRow rows[] = {
      {"statements that lost their blanks or gained a tab",
       "FUNCTION f()\nLOCAL a\n\tIF a\nx()\n\t\t\ty()\n\tENDIF\nRETURN a\n",
       "FUNCTION f()\n\tLOCAL a\n\tIF a\n\t\tx()\n\t\ty()\n\tENDIF\n\tRETURN a\n"},
      {"a line indented with spaces", "FUNCTION f()\n\tIF a\n        x()\n   y()\n\tENDIF\n",
       "FUNCTION f()\n\tIF a\n\t\tx()\n\t\ty()\n\tENDIF\n"},
      {"a continued line moves with its statement, its spaces kept",
       "FUNCTION f()\n\t\t\tresult := a + ;\n\t\t\t          b\nx := a + ;\n     c\n",
       "FUNCTION f()\n\tresult := a + ;\n\t          b\n\tx := a + ;\n\t     c\n"},
      {"a comment's lines move with it", "FUNCTION f()\n/*\n * a\n\t  b\n */\n",
       "FUNCTION f()\n\t/*\n\t * a\n\t\t  b\n\t */\n"},
      {"a continued line that moves by less than a tab",
       "FUNCTION f()\n\t   x := a + ;\n\t      b\n", "FUNCTION f()\n\tx := a + ;\n\t   b\n"},
      {"a line in tabs alone gains the tabs its statement's first line gains",
       "FUNCTION f()\n\t   x := a + ;\n\t\tb\n   y := ;\n\tc\n /*\n\tnote\n */\n",
       "FUNCTION f()\n\tx := a + ;\n\t\tb\n\ty := ;\n\t\tc\n\t/*\n\t\tnote\n\t*/\n"},
  };
  expect_rows(rows, in_style(INDENT_WITH_TABS));
}

TEST(HarbourTabs, TheTabWidthMeasuresTheBlanksAndIsTheStep) {
  // No step is given, so a level is as wide as a tab: x() at level two stands at column 8, two
  // tabs of 4.
  const FormatRow at_four[] = {
      {"four spaces are one tab of 4", "FUNCTION f()\n    IF a\n        x()\n    ENDIF\n",
       "FUNCTION f()\n\tIF a\n\t\tx()\n\tENDIF\n"},
  };
  expect_rows(at_four, in_style(INDENT_WITH_TABS, 4));
  // A step of 4 with tabs of 8: a tab wherever 8 columns fit.
  const FormatRow step_four[] = {
      {"half a tab a level", "FUNCTION f()\nIF a\nIF b\nx()\nENDIF\nENDIF\n",
       "FUNCTION f()\n    IF a\n\tIF b\n\t    x()\n\tENDIF\n    ENDIF\n"},
  };
  // Level one is 4 columns and stays in spaces, level two is 8 and becomes a tab, and level three
  // is 12, a tab and four spaces.
  expect_rows(step_four, in_style(INDENT_WITH_TABS, 8, 4));
  // In spaces, a tab of a continued line counts its width.
  EXPECT_EQ(formatted_in_lf("FUNCTION f()\nx := a + ;\n\tb\n", in_style(INDENT_WITH_SPACES, 4)),
            "FUNCTION f()\n   x := a + ;\n       b\n");
  // The statement moves from column 0 to 3 and b moves with it: from 8 to 11 at the default tab
  // width, against 4 to 7 at the width of 4 above.
  EXPECT_EQ(formatted_in_lf("FUNCTION f()\nx := a + ;\n\tb\n", in_style(INDENT_WITH_SPACES)),
            "FUNCTION f()\n   x := a + ;\n           b\n");
}

TEST(HarbourTabs, SpacesAreWrittenUnlessTabsAreAskedFor) {
  const char* input = "FUNCTION f()\n\tIF a\n\t\tx()\n\tENDIF\n";
  const char* in_spaces = "FUNCTION f()\n   IF a\n      x()\n   ENDIF\n";
  EXPECT_EQ(formatted_in_lf(input, in_style(INDENT_STYLE_UNSET)), in_spaces);
  EXPECT_EQ(formatted_in_lf(input, in_style(INDENT_WITH_SPACES)), in_spaces);
  // The dBase dialect takes tabs away whatever is asked.
  RunOptions dbase = in_style(INDENT_WITH_TABS, 4);
  // in_style sets the harbour dialect, so it is replaced here while the request for tabs stays.
  dbase.dialect = DIALECT_DBASE;
  EXPECT_EQ(formatted_in_lf("IF a\n\tx\nENDIF\n", dbase), "IF a\n   x\nENDIF\n");
}

TEST(HarbourTabs, TextBlocksKeepTheirTabs) {
  // The block has a line led by two spaces and a tab, a tab between words and an empty line, so
  // rewriting its blanks would show.
  const char* text =
      "FUNCTION f()\n\tTEXT\n\t\tsome\ttext\n  \t mixed\n\n\tENDTEXT\n\tRETURN nil\n";
  EXPECT_EQ(formatted_in_lf(text, in_style(INDENT_WITH_TABS)), text);
  // TEXT and ENDTEXT now stand in spaces like the code around them, while the lines they enclose
  // are the same bytes as before.
  const char* in_spaces =
      "FUNCTION f()\n   TEXT\n\t\tsome\ttext\n  \t mixed\n\n   ENDTEXT\n   RETURN nil\n";
  EXPECT_EQ(formatted_in_lf(in_spaces, in_style(INDENT_WITH_SPACES)), in_spaces);
  const char* dump =
      "#pragma BEGINDUMP\n\tint f( void )\n\t{\n\t\treturn 0;\n\t}\n#pragma ENDDUMP\n";
  EXPECT_EQ(formatted_in_lf(dump, in_style(INDENT_WITH_SPACES)), dump);
  EXPECT_EQ(formatted_in_lf(dump, in_style(INDENT_WITH_TABS)), dump);
}

TEST(HarbourTabs, DeepLevelsStopAtTheCapCountingATabItsWidth) {
  std::string input = "FUNCTION f()\n";
  for (int level = 0; level < 40; ++level) input += "IF a\n";
  input += "x()\n";
  std::string output = formatted_in_lf(input, in_style(INDENT_WITH_TABS));
  // The search starts before the final line feed, so it finds the one that ends the line before;
  // adding 1 gives the start of the last line.
  size_t last = output.rfind('\n', output.size() - 2) + 1;
  // The body and 40 open blocks put x() at level 41, which would be 328 columns; the output stops
  // at 30 tabs, 240 columns at a width of 8.
  EXPECT_EQ(output.substr(last), std::string(30, '\t') + "x()\n");
}

// Files in house styles of tab-indented code, formatted in the style each
// shows, as a run reads it: kept as they are; `mended`, the same with lines
// out of place, comes out as `kept`.
struct HouseRow {
  const char* name;
  const char* kept;
  // Few enough lines are out of place here that the same style is still read from it.
  const char* mended;
};

const HouseRow HOUSE_ROWS[] = {
    // In tabs a level is a tab: a routine of two statements shows where its
    // RETURN stands though it shows no step.
    {"a short routine in tabs with its RETURN at the routine's column",
     "PROCEDURE main()\n\n\t? \"Hello\"\n\t? time()\n\nRETURN\n",
     "PROCEDURE main()\n\n\t? \"Hello\"\n\t\t? time()\n\nRETURN\n"},
    // Code at column 0 inside a routine's blocks is unindented, and shows
    // no CASE at its DO CASE: the other routine's lines say where CASE goes.
    {"blocks in tabs that lost their blanks, CASE a tab in",
     "FUNCTION f( a )\n\tLOCAL b := 0\n\tDO CASE\n\t\tCASE a == 1\n\t\t\tb := 1\n"
     "\t\tCASE a == 2\n\t\t\tb := 2\n\tENDCASE\n\tRETURN b\n\nFUNCTION g( a )\n"
     "\tLOCAL b := 0\n\tIF a > 0\n\t\tDO CASE\n\t\t\tCASE a == 1\n\t\t\t\tb := 1\n"
     "\t\t\tOTHERWISE\n\t\t\t\tb := 2\n\t\tENDCASE\n\tENDIF\n\tRETURN b\n",
     "FUNCTION f( a )\n\tLOCAL b := 0\nDO CASE\nCASE a == 1\nb := 1\nCASE a == 2\nb := 2\n"
     "ENDCASE\n\tRETURN b\n\nFUNCTION g( a )\n"
     "\tLOCAL b := 0\n\tIF a > 0\n\t\tDO CASE\n\t\t\tCASE a == 1\n\t\t\t\tb := 1\n"
     "\t\t\tOTHERWISE\n\t\t\t\tb := 2\n\t\tENDCASE\n\tENDIF\n\tRETURN b\n"},
    {"tabs of 8 at a step of 3: spaces short of a tab, then a tab and spaces",
     "FUNCTION f( a )\n   LOCAL b := 1\n   DO CASE\n      CASE a == 1\n\t b := 2\n\t IF b\n"
     "\t    x()\n\t    IF c\n\t       y()\n\t    ENDIF\n\t ENDIF\n      CASE a == 2\n"
     "\t b := 3\n   ENDCASE\n   DO WHILE a\n      a := g( a )\n      IF a\n\t a := 0\n"
     "      ENDIF\n   ENDDO\n   RETURN b\n",
     "FUNCTION f( a )\n   LOCAL b := 1\n   DO CASE\n   CASE a == 1\n\t b := 2\n\t IF b\n"
     "\t\tx()\n\t    IF c\ny()\n\t    ENDIF\n\t ENDIF\n      CASE a == 2\n"
     "\t b := 3\n   ENDCASE\n   DO WHILE a\n\ta := g( a )\n      IF a\n\t a := 0\n"
     "      ENDIF\n   ENDDO\n   RETURN b\n"},
    {"a file in tabs with a routine in spaces at a step of its own",
     "FUNCTION f( a )\n"
     "\tLOCAL b := 1\n"
     "\tIF a\n"
     "\t\tb := 2\n"
     "\tELSE\n"
     "\t\tb := 3\n"
     "\tENDIF\n"
     "\tFOR i := 1 TO 3\n"
     "\t\tg( i )\n"
     "\tNEXT\n"
     "\tRETURN b\n"
     "\n"
     "FUNCTION h( a )\n"
     "   LOCAL c := 1\n"
     "   IF a\n"
     "      c := 2\n"
     "      IF c > 1\n"
     "         c := 3\n"
     "      ENDIF\n"
     "   ENDIF\n"
     "   RETURN c\n"
     "\n"
     "FUNCTION k( a )\n"
     "\tIF a\n"
     "\t\tDO WHILE a\n"
     "\t\t\ta := g( a )\n"
     "\t\tENDDO\n"
     "\tENDIF\n"
     "\tRETURN a\n",
     "FUNCTION f( a )\n"
     "\tLOCAL b := 1\n"
     "\tIF a\n"
     "b := 2\n"
     "\tELSE\n"
     "\t\tb := 3\n"
     "\tENDIF\n"
     "\tFOR i := 1 TO 3\n"
     "\t\tg( i )\n"
     "\tNEXT\n"
     "\tRETURN b\n"
     "\n"
     "FUNCTION h( a )\n"
     "   LOCAL c := 1\n"
     "   IF a\n"
     "      c := 2\n"
     "      IF c > 1\n"
     "         c := 3\n"
     "      ENDIF\n"
     "   ENDIF\n"
     "   RETURN c\n"
     "\n"
     "FUNCTION k( a )\n"
     "\tIF a\n"
     "\t\tDO WHILE a\n"
     "\ta := g( a )\n"
     "\t\tENDDO\n"
     "\tENDIF\n"
     "\tRETURN a\n"},
    {"a file in spaces with a routine in tabs",
     "FUNCTION f( a )\n"
     "   LOCAL b := 1\n"
     "   IF a\n"
     "      b := 2\n"
     "   ELSE\n"
     "      b := 3\n"
     "   ENDIF\n"
     "   FOR i := 1 TO 3\n"
     "      g( i )\n"
     "   NEXT\n"
     "   RETURN b\n"
     "\n"
     "FUNCTION h( a )\n"
     "\tLOCAL c := 1\n"
     "\tIF a\n"
     "\t\tc := 2\n"
     "\t\tIF c > 1\n"
     "\t\t\tc := 3\n"
     "\t\tENDIF\n"
     "\tENDIF\n"
     "\tRETURN c\n"
     "\n"
     "FUNCTION k( a )\n"
     "   IF a\n"
     "      DO WHILE a\n"
     "         a := g( a )\n"
     "      ENDDO\n"
     "   ENDIF\n"
     "   RETURN a\n",
     "FUNCTION f( a )\n"
     "   LOCAL b := 1\n"
     "   IF a\n"
     "b := 2\n"
     "   ELSE\n"
     "      b := 3\n"
     "   ENDIF\n"
     "   FOR i := 1 TO 3\n"
     "      g( i )\n"
     "   NEXT\n"
     "   RETURN b\n"
     "\n"
     "FUNCTION h( a )\n"
     "\tLOCAL c := 1\n"
     "\tIF a\n"
     "\t\tc := 2\n"
     "\t\tIF c > 1\n"
     "\t\t\tc := 3\n"
     "\t\tENDIF\n"
     "\tENDIF\n"
     "\tRETURN c\n"
     "\n"
     "FUNCTION k( a )\n"
     "   IF a\n"
     "      DO WHILE a\n"
     "a := g( a )\n"
     "      ENDDO\n"
     "   ENDIF\n"
     "   RETURN a\n"},
    // Statements a tab too deep or too shallow stand at some level still:
    // a file in tabs that shows them keeps no columns of its own.
    {"statements in tabs moved a tab or two in, or to column 0",
     "FUNCTION f( a )\n\tLOCAL x := 0\n\tx := 1\n\tx := 2\n\tx := 3\n\tx := 4\n\tx := 5\n"
     "\tx := 6\n\tx := 7\n\tx := 8\n\tx := 9\n\tx := 10\n\tx := 11\n\tx := 12\n"
     "\tx := 13\n\tx := 14\n\tx := 15\n\tRETURN x\n",
     "FUNCTION f( a )\n\tLOCAL x := 0\n\tx := 1\n\tx := 2\n\tx := 3\n\tx := 4\n\t\tx := 5\n"
     "\t\tx := 6\n\t\tx := 7\n\t\tx := 8\n\t\t\tx := 9\n\t\t\tx := 10\n\t\t\tx := 11\n"
     "x := 12\nx := 13\nx := 14\nx := 15\n\tRETURN x\n"},
    // A class's members in spaces at a step of their own, among code that
    // lost its blanks: the lines at column 0 are indented neither way.
    {"a class in spaces in a file in tabs whose blocks lost their blanks",
     "CLASS TNotes\n   DATA cFile\n   DATA nRecno\n   METHOD New() CONSTRUCTOR\n   METHOD Load()\n"
     "   METHOD Save()\nENDCLASS\n\nMETHOD New() CLASS TNotes\n\t::cFile := \"notes\"\n"
     "\tIF ::Load()\n\t\t::nRecno := 1\n\t\t::cFile := \"\"\n\tENDIF\nRETURN Self\n\n"
     "METHOD Load() CLASS TNotes\n\tLOCAL lOk := .F.\n\tIF File( ::cFile )\n\t\tlOk := .T.\n"
     "\t\t::nRecno := 1\n\tENDIF\nRETURN lOk\n\nMETHOD Save() CLASS TNotes\n\tLOCAL lOk := .F.\n"
     "\tIF ::nRecno > 0\n\t\tlOk := .T.\n\t\t::nRecno := 0\n\tENDIF\nRETURN lOk\n",
     "CLASS TNotes\n   DATA cFile\n   DATA nRecno\n   METHOD New() CONSTRUCTOR\n   METHOD Load()\n"
     "   METHOD Save()\nENDCLASS\n\nMETHOD New() CLASS TNotes\n\t::cFile := \"notes\"\n"
     "\tIF ::Load()\n::nRecno := 1\n::cFile := \"\"\n\tENDIF\nRETURN Self\n\n"
     "METHOD Load() CLASS TNotes\n\tLOCAL lOk := .F.\n\tIF File( ::cFile )\nlOk := .T.\n"
     "::nRecno := 1\n\tENDIF\nRETURN lOk\n\nMETHOD Save() CLASS TNotes\n\tLOCAL lOk := .F.\n"
     "\tIF ::nRecno > 0\nlOk := .T.\n::nRecno := 0\n\tENDIF\nRETURN lOk\n"},
    // Of two routines in tabs one starts a tab in and one flat: the flat
    // one lost its blanks, however many lines it has.
    {"a routine in tabs whose body lost its blanks beside one indented",
     "FUNCTION f( a )\n\tLOCAL b := 1\n\tIF a\n\t\tb := 2\n\tENDIF\n\tRETURN b\n\n"
     "FUNCTION g( a )\n\tLOCAL c := 1\n\tc := c + a\n\tc := c * a\n\tc := c - a\n\tc := c / a\n"
     "\tRETURN c\n",
     "FUNCTION f( a )\n\tLOCAL b := 1\n\tIF a\n\t\tb := 2\n\tENDIF\n\tRETURN b\n\n"
     "FUNCTION g( a )\nLOCAL c := 1\nc := c + a\nc := c * a\nc := c - a\nc := c / a\nRETURN c\n"},
    // CASE lines a tab too deep stand a tab in from DO CASE, not at it.
    {"a DO CASE in tabs whose branches gained a tab",
     "FUNCTION f( c )\n\tLOCAL n := 0\n\tIF c == NIL\n\t\tRETURN n\n\tENDIF\n\tDO CASE\n"
     "\t\tCASE c == \"a\"\n\t\t\tn := 1\n\t\tCASE c == \"b\"\n\t\t\tn := 2\n\t\tOTHERWISE\n"
     "\t\t\tn := 3\n\tENDCASE\n\tRETURN n\n",
     "FUNCTION f( c )\n\tLOCAL n := 0\n\tIF c == NIL\n\t\tRETURN n\n\tENDIF\n\tDO CASE\n"
     "\t\t\tCASE c == \"a\"\n\t\t\t\tn := 1\n\t\t\tCASE c == \"b\"\n\t\t\t\tn := 2\n"
     "\t\t\tOTHERWISE\n\t\t\t\tn := 3\n\tENDCASE\n\tRETURN n\n"},
    // One routine's declarations that lost their blanks outnumber the
    // other's a tab in: as many routines start them a tab in as at 0.
    {"declarations in tabs that lost their blanks in one of two routines",
     "FUNCTION f( a )\n\tLOCAL b := 1\n\tIF a\n\t\tb := 2\n\tENDIF\n\tRETURN b\n\n"
     "FUNCTION g( a )\n\tLOCAL c := 1\n\tLOCAL d := 2\n\tLOCAL e := 3\n\tLOCAL f := 4\n\tIF a\n"
     "\t\tc := d + e + f\n\tENDIF\n\tRETURN c\n",
     "FUNCTION f( a )\n\tLOCAL b := 1\n\tIF a\n\t\tb := 2\n\tENDIF\n\tRETURN b\n\n"
     "FUNCTION g( a )\nLOCAL c := 1\nLOCAL d := 2\nLOCAL e := 3\nLOCAL f := 4\n\tIF a\n"
     "\t\tc := d + e + f\n\tENDIF\n\tRETURN c\n"},
};

std::string formatted_as_read(const char* text) {
  RunOptions options = in_style(INDENT_STYLE_UNSET);
  // Working storage alone: read_house_style sets it up before use and returns the style by value.
  auto reader = std::make_unique<StyleReader>();
  options.style = read_house_style(*reader, text, std::strlen(text), DEFAULT_TAB_WIDTH);
  // The assignment above replaces the whole style and the reader fills in no tab width, so it has
  // to be set afterwards, to the width the text was measured with.
  options.style.tab_width = DEFAULT_TAB_WIDTH;
  return formatted_in_lf(text, options);
}

TEST(HarbourTabs, HouseStylesOfTabCodeAreKeptAndMended) {
  for (const HouseRow& row : HOUSE_ROWS) {
    EXPECT_EQ(formatted_as_read(row.kept), row.kept) << row.name;
    // The style is read from the disordered text itself, not from kept, so this also checks that
    // the stray lines do not sway the reading.
    EXPECT_EQ(formatted_as_read(row.mended), row.kept) << row.name << " (mended)";
  }
}

TEST(HarbourTabs, TheScreenShowsTheTabs) {
  RunOptions echo = in_style(INDENT_WITH_TABS);
  echo.echo_to_screen = 1;
  std::string screen;
  EXPECT_EQ(formatted_in_lf("FUNCTION f()\nx()\n", echo, &screen), "FUNCTION f()\n\tx()\n");
  // The echo has the same bytes as the returned text: the tab is not widened into spaces for the
  // screen.
  EXPECT_EQ(screen, "FUNCTION f()\n\tx()\n");
}

// A file that keeps its lines' columns, a tab and then spaces a level:
// a statement at column 0 beside one a tab in at its level takes that
// one's blanks back, its continued line with it; the rest are kept.
TEST(HarbourTabs, KeptColumnsGiveAStatementThatLostItsBlanksItsNeighbours) {
  RunOptions options = in_style(INDENT_WITH_TABS);
  options.style.line_columns = LINE_COLUMNS_KEPT;
  const char* kept =
      "FUNCTION f()\n\t  LOCAL a := 1\n\t  a := a + ;\n\t    3\n\t  IF a\n\t     x()\n"
      "\t  ENDIF\n  y()\n\t  RETURN a\n";
  EXPECT_EQ(formatted_in_lf(kept, options), kept);
  const FormatRow rows[] = {
      {"a statement and its continued line that lost their blanks",
       "FUNCTION f()\n\t  LOCAL a := 1\na := a + ;\n  3\n\t  RETURN a\n",
       "FUNCTION f()\n\t  LOCAL a := 1\n\t  a := a + ;\n\t    3\n\t  RETURN a\n"},
      {"statements in a row that lost their blanks",
       "FUNCTION f()\n\t  LOCAL a := 1\na := 2\nb := 3\n\t  RETURN a\n",
       "FUNCTION f()\n\t  LOCAL a := 1\n\t  a := 2\n\t  b := 3\n\t  RETURN a\n"},
      {"beside a neighbour in spaces, or at another level, a line is kept",
       "FUNCTION f()\n   LOCAL a := 1\na := 2\n\t  IF a\nx()\n\t  ENDIF\n",
       "FUNCTION f()\n   LOCAL a := 1\na := 2\n\t  IF a\nx()\n\t  ENDIF\n"},
      {"a closing RETURN at column 0 is kept", "FUNCTION f()\n\t  x()\nRETURN NIL\n",
       "FUNCTION f()\n\t  x()\nRETURN NIL\n"},
  };
  for (const FormatRow& row : rows) {
    EXPECT_EQ(formatted_in_lf(row.input, options), row.expected) << row.name;
  }
}

}  // namespace
}  // namespace marqueth
