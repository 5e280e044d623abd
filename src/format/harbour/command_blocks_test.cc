// Command blocks: read from where a file's lines stand, kept where the file
// shows them, mended where lines are out of place, and never a block
// problem or a change to the blocks of the language.
#include "format/harbour/command_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "format/block_diagnostics.h"
#include "format/format_for_tests.h"
#include "format/formatter_state.h"
#include "format/harbour/house_style_reading.h"
#include "format/leading_blanks.h"
#include "format/run_options.h"

namespace marqueth {
namespace {

// Learns a style from the text alone, with the default tab width. The reader lives on the heap
// because a CommandReading is part of it: 8192 provisional counts of five 8-byte members and 64
// KiB of text already come to some 390 KB on a 64-bit platform, a lot for a test's stack.
HouseStyle read_style(const std::string& text) {
  auto reader = std::make_unique<StyleReader>();
  return read_house_style(*reader, text.data(), text.size(), DEFAULT_TAB_WIDTH);
}

// What a row is judged by: the output with its carriage returns taken out, and the count of block
// problems met on the way to it. The two are checked apart, since a text may come out right and
// still have raised a problem.
struct Result {
  std::string text;
  int64_t problems;
};

// The text formatted in the style it shows, as a run reads it first.
Result formatted(const std::string& input, const std::string& style_from) {
  // Only the dialect and the style are set; the other options keep what value initialization gives
  // them, so a test's outcome hangs on the two texts passed in.
  RunOptions options{};
  options.dialect = DIALECT_HARBOUR;
  // The style comes from `style_from`, not from `input`. A test may pass the same text twice, so
  // that the style has to be learned from the very lines being mended, or pass a well indented
  // text to format a flat one by.
  options.style = read_style(style_from);
  auto state = std::make_unique<FormatterState>();
  auto diagnostics = std::make_unique<BlockDiagnostics>();
  start_block_diagnostics(*diagnostics);
  // The state only borrows the diagnostics; the unique_ptr here owns them. They are started before
  // the formatter sees them and must live until problem_count is read below.
  state->diagnostics = diagnostics.get();
  std::string output = format_for_tests(input, options, *state).output;
  // The expected texts end their lines with a bare \n, so carriage returns are dropped before the
  // comparison. std::remove only moves the kept characters forward and returns their new end;
  // erase then cuts the tail.
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
  return {output, diagnostics->problem_count};
}

// Files of several libraries' styles, kept as they are; `mended`, the same
// with lines out of place, comes out as `kept`.
struct Row {
  // Shown with a failure, as the loop over the rows checks them all with the same lines.
  const char* name;
  // Serves as input, as the source of the style, and as the output wanted for both texts, so it
  // must be exactly what the formatter writes, blanks and tabs included.
  const char* kept;
  // Differs from `kept` in leading blanks only. It is its own source of style, so enough of its
  // lines must still stand right to show the step and the command pairs.
  const char* mended;
};

// In the menu row, for example, the first ENDMENU stands at column 6 under its MENU TITLE with the
// item at 9 between them, and so shows a block 3 in. The second stands at 0 with its opener and
// its item there too, and so counts as flat. One shown against one flat is enough to keep the
// pair, and the moved lines go back to their columns. A new row needs such evidence left in its
// `mended` text.
const Row ROWS[] = {
    {"a window, its menu and popups, a language block inside",
     "FUNCTION Main()\n"
     "   LOCAL x := 1\n"
     "   DEFINE WINDOW Win_1 ;\n"
     "      AT 0, 0 ;\n"
     "      WIDTH 400\n"
     "      DEFINE MAIN MENU\n"
     "         DEFINE POPUP \"File\"\n"
     "            MENUITEM \"Open\" ACTION Open()\n"
     "         END POPUP\n"
     "         DEFINE POPUP \"Help\"\n"
     "            MENUITEM \"About\" ACTION About()\n"
     "         END POPUP\n"
     "      END MENU\n"
     "      IF x > 0\n"
     "         @ 10, 10 LABEL Label_1 VALUE \"x\"\n"
     "      ENDIF\n"
     "   END WINDOW\n"
     "   ACTIVATE WINDOW Win_1\n"
     "   RETURN NIL\n",
     "FUNCTION Main()\n"
     "   LOCAL x := 1\n"
     "   DEFINE WINDOW Win_1 ;\n"
     "      AT 0, 0 ;\n"
     "      WIDTH 400\n"
     "      DEFINE MAIN MENU\n"
     "         DEFINE POPUP \"File\"\n"
     "MENUITEM \"Open\" ACTION Open()\n"
     "         END POPUP\n"
     "         DEFINE POPUP \"Help\"\n"
     "            MENUITEM \"About\" ACTION About()\n"
     "         END POPUP\n"
     "      END MENU\n"
     "IF x > 0\n"
     "@ 10, 10 LABEL Label_1 VALUE \"x\"\n"
     "ENDIF\n"
     "   END WINDOW\n"
     "   ACTIVATE WINDOW Win_1\n"
     "   RETURN NIL\n"},
    {"a menu whose closers are most of them out of place, with their lines: the one that shows "
     "its block outvotes them",
     "FUNCTION Main()\n"
     "   INIT WINDOW oWnd MAIN TITLE \"Main\"\n"
     "   MENU OF oWnd\n"
     "      MENU TITLE \"&File\"\n"
     "         MENUITEM \"&Open\" ACTION Open()\n"
     "      ENDMENU\n"
     "      MENU TITLE \"&Edit\"\n"
     "         MENUITEM \"&Copy\" ACTION Copy()\n"
     "      ENDMENU\n"
     "   ENDMENU\n"
     "   oWnd:Activate()\n"
     "   RETURN NIL\n",
     "FUNCTION Main()\n"
     "   INIT WINDOW oWnd MAIN TITLE \"Main\"\n"
     "   MENU OF oWnd\n"
     "      MENU TITLE \"&File\"\n"
     "         MENUITEM \"&Open\" ACTION Open()\n"
     "      ENDMENU\n"
     "MENU TITLE \"&Edit\"\n"
     "MENUITEM \"&Copy\" ACTION Copy()\n"
     "ENDMENU\n"
     "ENDMENU\n"
     "   oWnd:Activate()\n"
     "   RETURN NIL\n"},
    {"windows in tabs whose lines lost a tab to their window's column: the closer finds its "
     "opener past them",
     "FUNCTION Main()\n"
     "\tDEFINE WINDOW Win_1 AT 0, 0 WIDTH 400\n"
     "\t\t@ 10, 10 LABEL L1 VALUE \"a\"\n"
     "\t\t@ 40, 10 LABEL L2 VALUE \"b\"\n"
     "\t\t@ 70, 10 LABEL L3 VALUE \"c\"\n"
     "\tEND WINDOW\n"
     "\tDEFINE WINDOW Win_2 AT 0, 0 WIDTH 400\n"
     "\t\t@ 10, 10 BUTTON B1 CAPTION \"Ok\"\n"
     "\t\t@ 40, 10 BUTTON B2 CAPTION \"No\"\n"
     "\tEND WINDOW\n"
     "\tACTIVATE WINDOW Win_1\n"
     "\tRETURN NIL\n",
     "FUNCTION Main()\n"
     "\tDEFINE WINDOW Win_1 AT 0, 0 WIDTH 400\n"
     "\t\t@ 10, 10 LABEL L1 VALUE \"a\"\n"
     "\t@ 40, 10 LABEL L2 VALUE \"b\"\n"
     "\t@ 70, 10 LABEL L3 VALUE \"c\"\n"
     "\tEND WINDOW\n"
     "\tDEFINE WINDOW Win_2 AT 0, 0 WIDTH 400\n"
     "\t\t@ 10, 10 BUTTON B1 CAPTION \"Ok\"\n"
     "\t@ 40, 10 BUTTON B2 CAPTION \"No\"\n"
     "\tEND WINDOW\n"
     "\tACTIVATE WINDOW Win_1\n"
     "\tRETURN NIL\n"},
    {"windows, one whose first line is a column out of place and one whose closer lost its "
     "indentation: the one that shows its block outvotes them",
     "FUNCTION Main()\n"
     "   DEFINE WINDOW w\n"
     "      @ 1, 1 LABEL a\n"
     "   END WINDOW\n"
     "   DEFINE WINDOW x\n"
     "      @ 1, 1 LABEL b\n"
     "      @ 2, 1 LABEL c\n"
     "   END WINDOW\n"
     "   DEFINE WINDOW y\n"
     "      @ 1, 1 LABEL d\n"
     "   END WINDOW\n"
     "   RETURN NIL\n",
     "FUNCTION Main()\n"
     "   DEFINE WINDOW w\n"
     "      @ 1, 1 LABEL a\n"
     "   END WINDOW\n"
     "   DEFINE WINDOW x\n"
     "       @ 1, 1 LABEL b\n"
     "      @ 2, 1 LABEL c\n"
     "   END WINDOW\n"
     "   DEFINE WINDOW y\n"
     "      @ 1, 1 LABEL d\n"
     "END WINDOW\n"
     "   RETURN NIL\n"},
    {"a file's one window, its closer left flat with the lines around it: the line after the "
     "opener shows the block",
     "PROCEDURE Main()\n"
     "   LOCAL oWnd\n"
     "   IF lWide\n"
     "      nWidth := 800\n"
     "      nHeight := 600\n"
     "   ENDIF\n"
     "   DEFINE WINDOW Main OBJ oWnd WIDTH nWidth\n"
     "      @ 10, 10 LABEL l VALUE \"Name\"\n"
     "      @ 40, 10 TEXTBOX t\n"
     "      @ 70, 10 BUTTON b CAPTION \"Ok\"\n"
     "   END WINDOW\n"
     "   ACTIVATE WINDOW Main\n"
     "   RETURN\n",
     "PROCEDURE Main()\n"
     "   LOCAL oWnd\n"
     "   IF lWide\n"
     "      nWidth := 800\n"
     "      nHeight := 600\n"
     "   ENDIF\n"
     "   DEFINE WINDOW Main OBJ oWnd WIDTH nWidth\n"
     "      @ 10, 10 LABEL l VALUE \"Name\"\n"
     "      @ 40, 10 TEXTBOX t\n"
     "@ 70, 10 BUTTON b CAPTION \"Ok\"\n"
     "END WINDOW\n"
     "ACTIVATE WINDOW Main\n"
     "   RETURN\n"},
    {"ENDword closers, step 4, two routines",
     "FUNCTION BuildMenu( oWnd )\n"
     "    MENU oMenu\n"
     "        MENUITEM \"File\"\n"
     "        MENU\n"
     "            MENUITEM \"Open\" ACTION Open()\n"
     "        ENDMENU\n"
     "    ENDMENU\n"
     "    RETURN oMenu\n"
     "\n"
     "FUNCTION Report()\n"
     "    PRINT oPrn NAME \"List\"\n"
     "        PAGE\n"
     "            oPrn:Say( 1, 1, \"x\" )\n"
     "        ENDPAGE\n"
     "        PAGE\n"
     "            oPrn:Say( 1, 1, \"y\" )\n"
     "        ENDPAGE\n"
     "    ENDPRINT\n"
     "    RETURN NIL\n",
     "FUNCTION BuildMenu( oWnd )\n"
     "    MENU oMenu\n"
     "        MENUITEM \"File\"\n"
     "        MENU\n"
     "MENUITEM \"Open\" ACTION Open()\n"
     "        ENDMENU\n"
     "    ENDMENU\n"
     "    RETURN oMenu\n"
     "\n"
     "FUNCTION Report()\n"
     "    PRINT oPrn NAME \"List\"\n"
     "        PAGE\n"
     " oPrn:Say( 1, 1, \"x\" )\n"
     "        ENDPAGE\n"
     "        PAGE\n"
     "            oPrn:Say( 1, 1, \"y\" )\n"
     "        ENDPAGE\n"
     "    ENDPRINT\n"
     "    RETURN NIL\n"},
    {"BEGIN word ... END word, flat routine bodies",
     "PROCEDURE Settings()\n"
     "nSize := 10\n"
     "cName := \"x\"\n"
     "lSave := .T.\n"
     "nTries := 0\n"
     "BEGIN INI FILE \"app.ini\"\n"
     "   SET SECTION \"Main\" ENTRY \"Size\" TO 10\n"
     "   SET SECTION \"Main\" ENTRY \"Name\" TO \"x\"\n"
     "END INI\n"
     "BEGIN INI FILE \"user.ini\"\n"
     "   GET cName SECTION \"User\" ENTRY \"Name\"\n"
     "END INI\n"
     "RETURN\n",
     "PROCEDURE Settings()\n"
     "nSize := 10\n"
     "cName := \"x\"\n"
     "lSave := .T.\n"
     "nTries := 0\n"
     "BEGIN INI FILE \"app.ini\"\n"
     "   SET SECTION \"Main\" ENTRY \"Size\" TO 10\n"
     "   SET SECTION \"Main\" ENTRY \"Name\" TO \"x\"\n"
     "END INI\n"
     "BEGIN INI FILE \"user.ini\"\n"
     "      GET cName SECTION \"User\" ENTRY \"Name\"\n"
     "END INI\n"
     "RETURN\n"},
    {"dialogs and windows closed by ACTIVATE, step 2",
     "FUNCTION Edit()\n"
     "  LOCAL oDlg, oWnd\n"
     "  DEFINE DIALOG oDlg TITLE \"Edit\"\n"
     "    @ 1, 1 SAY \"Name\" OF oDlg\n"
     "    @ 1, 8 GET cName OF oDlg\n"
     "  ACTIVATE DIALOG oDlg CENTERED ;\n"
     "    ON INIT oDlg:Center()\n"
     "  INIT WINDOW oWnd MAIN TITLE \"Main\"\n"
     "    IF lMenu\n"
     "      @ 2, 2 BUTTON \"Ok\" OF oWnd\n"
     "    ENDIF\n"
     "  ACTIVATE WINDOW oWnd\n"
     "  RETURN NIL\n",
     "FUNCTION Edit()\n"
     "  LOCAL oDlg, oWnd\n"
     "  DEFINE DIALOG oDlg TITLE \"Edit\"\n"
     "@ 1, 1 SAY \"Name\" OF oDlg\n"
     "    @ 1, 8 GET cName OF oDlg\n"
     "  ACTIVATE DIALOG oDlg CENTERED ;\n"
     "    ON INIT oDlg:Center()\n"
     "  INIT WINDOW oWnd MAIN TITLE \"Main\"\n"
     "IF lMenu\n"
     "@ 2, 2 BUTTON \"Ok\" OF oWnd\n"
     "    ENDIF\n"
     "  ACTIVATE WINDOW oWnd\n"
     "  RETURN NIL\n"},
    {"a command of the file's own, in tabs",
     "#xcommand BEGIN FORM <x> => <x> := FormNew()\n"
     "#xcommand END FORM => FormEnd()\n"
     "FUNCTION f()\n"
     "\tBEGIN FORM oForm\n"
     "\t\tAddField( oForm, \"a\" )\n"
     "\t\tAddField( oForm, \"b\" )\n"
     "\tEND FORM\n"
     "\tRETURN oForm\n",
     "#xcommand BEGIN FORM <x> => <x> := FormNew()\n"
     "#xcommand END FORM => FormEnd()\n"
     "FUNCTION f()\n"
     "\tBEGIN FORM oForm\n"
     "AddField( oForm, \"a\" )\n"
     "\t\tAddField( oForm, \"b\" )\n"
     "\tEND FORM\n"
     "\tRETURN oForm\n"},
    {"a window in tabs whose opener and closer both moved, its menu in place",
     "FUNCTION Main()\n"
     "\tx := 1\n"
     "\tDEFINE WINDOW w AT 0, 0\n"
     "\t\tDEFINE MAIN MENU\n"
     "\t\t\tPOPUP \"File\"\n"
     "\t\t\t\tITEM \"Exit\" ACTION w.Release\n"
     "\t\t\tEND POPUP\n"
     "\t\tEND MENU\n"
     "\t\t@ 1, 1 LABEL a\n"
     "\tEND WINDOW\n"
     "\tShow( w )\n"
     "RETURN NIL\n",
     "FUNCTION Main()\n"
     "\t\tx := 1\n"
     "\t\tDEFINE WINDOW w AT 0, 0\n"
     "\t\tDEFINE MAIN MENU\n"
     "\t\t\tPOPUP \"File\"\n"
     "\t\t\t\tITEM \"Exit\" ACTION w.Release\n"
     "\t\t\tEND POPUP\n"
     "\t\tEND MENU\n"
     "@ 1, 1 LABEL a\n"
     "END WINDOW\n"
     "\tShow( w )\n"
     "RETURN NIL\n"},
    {"a window in tabs whose opener lost its tab, its lines and closer in place",
     "FUNCTION Main()\n"
     "\tx := 1\n"
     "\tDEFINE WINDOW w AT 0, 0\n"
     "\t\t@ 1, 1 LABEL a\n"
     "\t\t@ 2, 1 LABEL b\n"
     "\tEND WINDOW\n"
     "\tShow( w )\n"
     "RETURN NIL\n",
     "FUNCTION Main()\n"
     "x := 1\n"
     "DEFINE WINDOW w AT 0, 0\n"
     "\t\t@ 1, 1 LABEL a\n"
     "\t\t@ 2, 1 LABEL b\n"
     "\tEND WINDOW\n"
     "\tShow( w )\n"
     "RETURN NIL\n"},
};

// Formats each row twice. The first pass proves that a well indented file is left as it is; the
// second that the same file, with lines moved, yields the same text by what it still shows of
// itself. The checks are EXPECTs, so one failing row does not hide the rows after it.
TEST(CommandBlocks, FilesThatIndentThemAreKeptAndMended) {
  for (const Row& row : ROWS) {
    Result kept = formatted(row.kept, row.kept);
    EXPECT_EQ(kept.text, row.kept) << row.name;
    EXPECT_EQ(kept.problems, 0) << row.name;
    // The damaged text is passed as the style's source too. Passing row.kept there would test the
    // placing of lines only, and no longer the reading of command blocks from lines out of place.
    Result mended = formatted(row.mended, row.mended);
    EXPECT_EQ(mended.text, row.kept) << row.name << " (mended)";
    // Moving lines changes no statement, so the language blocks still pair up, and neither a
    // command opener nor its closer may add to the count.
    EXPECT_EQ(mended.problems, 0) << row.name << " (mended)";
  }
}

// Where no END word stands under an indented opener, the file shows no
// command block: its lines go where the language's blocks put them.
TEST(CommandBlocks, ClosersTheFileDoesNotShowAsBlocksChangeNothing) {
  // Both END WINDOW lines stand at their opener's column with the button there too, so each counts
  // as flat. The IF below, its body 3 in, gives the file a step all the same: what is missing is
  // the evidence for a window block, not a step to indent it by.
  const char* flat =
      "FUNCTION Main()\n"
      "   DEFINE WINDOW Win_1\n"
      "   @ 10, 10 BUTTON b\n"
      "   END WINDOW\n"
      "   DEFINE WINDOW Win_2\n"
      "   @ 10, 10 BUTTON c\n"
      "   END WINDOW\n"
      "   IF x\n"
      "      y()\n"
      "   ENDIF\n"
      "   RETURN NIL\n";
  // The reading is checked apart from the output: a pair wrongly learned is caught here even where
  // the text would happen to come out unchanged.
  EXPECT_EQ(read_style(flat).commands.count, 0u);
  Result result = formatted(flat, flat);
  EXPECT_EQ(result.text, flat);
  EXPECT_EQ(result.problems, 0);
  // A line out of place deeper inside one of them shows no block either:
  // the line after the window stands at its column.
  const char* one_deeper =
      "FUNCTION Main()\n"
      "   DEFINE WINDOW Win_1\n"
      "   @ 10, 10 BUTTON b\n"
      "      @ 40, 10 BUTTON c\n"
      "   @ 70, 10 BUTTON d\n"
      "   END WINDOW\n"
      "   DEFINE WINDOW Win_2\n"
      "   @ 10, 10 BUTTON e\n"
      "   END WINDOW\n"
      "   RETURN NIL\n";
  // Only BUTTON c moves, from column 6 back to 3. Had its depth been taken for the window's block,
  // the other buttons would have gone in to 6 instead.
  const char* one_deeper_mended =
      "FUNCTION Main()\n"
      "   DEFINE WINDOW Win_1\n"
      "   @ 10, 10 BUTTON b\n"
      "   @ 40, 10 BUTTON c\n"
      "   @ 70, 10 BUTTON d\n"
      "   END WINDOW\n"
      "   DEFINE WINDOW Win_2\n"
      "   @ 10, 10 BUTTON e\n"
      "   END WINDOW\n"
      "   RETURN NIL\n";
  EXPECT_EQ(read_style(one_deeper).commands.count, 0u);
  EXPECT_EQ(formatted(one_deeper, one_deeper).text, one_deeper_mended);
  // A statement that only shares the word (ACTIVATE WINDOW) opens nothing.
  const char* shared =
      "FUNCTION Main()\n"
      "   DEFINE WINDOW w\n"
      "      @ 1, 1 LABEL l\n"
      "   END WINDOW\n"
      "   ACTIVATE WINDOW w\n"
      "   x := 1\n"
      "   RETURN NIL\n";
  // ACTIVATE WINDOW has WINDOW among its first words, as an opener would. If it opened a block, x
  // := 1 and RETURN NIL after it would go from column 3 to 6.
  EXPECT_EQ(formatted(shared, shared).text, shared);
  // Nor is the window its closer, once END WINDOW has closed it.
  HouseStyle shared_style = read_style(shared);
  // An ASSERT, since the next line reads pairs[0], which holds a pair only where the count is
  // above 0.
  ASSERT_EQ(shared_style.commands.count, 1u);
  // The key has no ACTIVATED_MARK: the pair learned is the one END WINDOW closes. A pair closed by
  // ACTIVATE WINDOW would have the key "+WINDOW".
  EXPECT_STREQ(shared_style.commands.pairs[0].word, "WINDOW");
  // Controls at the dialog's own column show no block either: ACTIVATE
  // leaves them there.
  const char* unindented =
      "FUNCTION Main()\n"
      "   DEFINE DIALOG oDlg RESOURCE \"EDIT\"\n"
      "   REDEFINE GET cName ID 10 OF oDlg\n"
      "   ACTIVATE DIALOG oDlg CENTERED\n"
      "   DEFINE DIALOG oDlg RESOURCE \"VIEW\"\n"
      "   REDEFINE SAY ID 20 OF oDlg\n"
      "   ACTIVATE DIALOG oDlg\n"
      "   RETURN NIL\n";
  // DEFINE, the control and ACTIVATE all stand at column 3 in both dialogs, so the closers find
  // their openers at their own column and count as flat.
  EXPECT_EQ(read_style(unindented).commands.count, 0u);
  EXPECT_EQ(formatted(unindented, unindented).text, unindented);
  // A closer at the column of its block's lines, its opener a step further
  // out, shows a file that does not indent the block.
  const char* opener_out =
      "FUNCTION Main()\n"
      "   IF a\n"
      "      b()\n"
      "      c()\n"
      "   ENDIF\n"
      "DEFINE DIALOG oDlg\n"
      "   @ 1, 1 SAY \"a\"\n"
      "   ACTIVATE DIALOG oDlg\n"
      "   RETURN NIL\n";
  // The SAY line stands at column 3, a full step in from DEFINE DIALOG at 0, which alone would
  // show a block. But ACTIVATE stands at 3 as well, and the line after the opener must also be
  // deeper than the closer.
  EXPECT_EQ(read_style(opener_out).commands.count, 0u);
  // A window that END WINDOW closed, out of place, is no block of the
  // ACTIVATE WINDOW after it, far from it, at no opener's column either.
  const char* shown_after_end =
      "FUNCTION Main()\n"
      "   IF a\n"
      "      b()\n"
      "      c()\n"
      "   ENDIF\n"
      "   DEFINE WINDOW w\n"
      "      @ 1, 1 LABEL l\n"
      "END WINDOW\n"
      "x1()\nx2()\nx3()\nx4()\nx5()\nx6()\nx7()\nx8()\nx9()\n"
      "ACTIVATE WINDOW w\n"
      "   RETURN NIL\n";
  // END WINDOW at column 0 still shows its block, as the label at 6 is 3 in from the opener at 3.
  // The nine calls after it outnumber COMMAND_HISTORY (8), so by ACTIVATE WINDOW that column's
  // ring no longer holds END WINDOW. That the window is closed must then be known from the closers
  // held whatever their column; otherwise a second pair, "+WINDOW", would be learned.
  HouseStyle after_end = read_style(shown_after_end);
  ASSERT_EQ(after_end.commands.count, 1u);
  EXPECT_STREQ(after_end.commands.pairs[0].word, "WINDOW");
}

// A closer out of place shows its block only at the step the lines are
// placed by: the file's, or the default where the file shows none.
TEST(CommandBlocks, ACloserOutOfPlaceShowsItsBlockAtTheStepOnly) {
  // One small file, given as columns, and how many pairs may be decided from it.
  struct Case {
    int64_t offset;  // of the statements after DEFINE WINDOW, at column 2
    int64_t step;    // the file's; 0 none
    size_t pairs;
  };
  // The opener stands at column 2 and the closer at 0. With an offset of 3 the lines stand at 5,
  // which is 3 in from the opener and 5 from the closer: a step of 3 keeps the pair, a step of 4
  // matches neither. With an offset of 4 they stand at 6, and a step of 4 keeps it. Where the file
  // has no step, 3 in is accepted and 1 in is not.
  const Case cases[] = {{3, 0, 1}, {3, 3, 1}, {1, 0, 0}, {3, 4, 0}, {4, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " in, step " + std::to_string(c.step));
    // The StyleReader only provides the storage here. The statements go straight to its
    // CommandReading, so that the step can be handed to decide_command_blocks instead of being
    // read from a text.
    auto reading = std::make_unique<StyleReader>();
    CommandReading& commands = reading->reading.commands;
    // Must come before the first statement: the reading's counts say how much of its arrays is in
    // use.
    start_command_reading(commands);
    // The column is passed apart from the text, so the texts need no leading blanks and start at
    // 0. `plain` is true for all, as none of them opens a language block. The string may end with
    // the call, since the reading keeps statements in its own text buffer.
    auto statement = [&commands](const std::string& text, int64_t column) {
      read_command_line(commands, text.data(), text.size(), 0, column, true);
    };
    statement("DEFINE WINDOW w", 2);
    statement("@ 1, 1 LABEL a", 2 + c.offset);
    statement("@ 2, 1 LABEL b", 2 + c.offset);
    // No statement stood at column 0 before, so the closer cannot find its opener by column. It is
    // paired with the last DEFINE WINDOW left open, and whether it shows a block rests on the
    // offset of the line after that one.
    statement("END WINDOW", 0);
    EXPECT_EQ(decide_command_blocks(commands, c.step).count, c.pairs);
  }
}

// Where each branch of an IF ... ELSE opens the same command block (a
// window defined with other clauses in each), the lines after ENDIF stand
// in it up to its closer; an IF without ELSE, or whose branches open
// different blocks, leaves none open after it.
TEST(CommandBlocks, AWindowDefinedInEachBranchOfAnIfGoesOnAfterIt) {
  // A complete window ahead of the IF in each of the texts below: its label 3 in from DEFINE and
  // END WINDOW is what shows the pair, whatever the branches after it look like.
  const std::string window =
      "   DEFINE WINDOW Main\n"
      "      @ 1, 1 LABEL a\n"
      "   END WINDOW\n";
  // The two DEFINE WINDOW lines stand at column 6, inside the IF, yet the lines after ENDIF stand
  // at 6 as well, one step in from the IF at 3. END WINDOW returns to 3: the block that goes on is
  // placed as if opened at the IF's own column.
  const std::string each_branch = "FUNCTION Preview( lModal )\n" + window +
                                  "   IF lModal\n"
                                  "      DEFINE WINDOW Pages MODAL\n"
                                  "   ELSE\n"
                                  "      DEFINE WINDOW Pages CHILD\n"
                                  "   ENDIF\n"
                                  "      @ 1, 1 LABEL b\n"
                                  "      IF lModal\n"
                                  "         @ 2, 1 LABEL c\n"
                                  "      ENDIF\n"
                                  "   END WINDOW\n"
                                  "   RETURN NIL\n";
  Result kept = formatted(each_branch, each_branch);
  EXPECT_EQ(kept.text, each_branch);
  EXPECT_EQ(kept.problems, 0);
  std::string flat = each_branch;
  // Takes the two steps of 3 blanks off LABEL b, the first line after ENDIF. The search finds that
  // line and not the first window's, which is LABEL a.
  flat.replace(flat.find("      @ 1, 1 LABEL b"), 6, "");
  // The label must go back from column 0 to 6, which shows that the block is held open after ENDIF
  // and the line is placed by it, not merely left where it stood.
  EXPECT_EQ(formatted(flat, each_branch).text, each_branch);
  // Where lModal is false, no window is opened, so nothing may stay open after ENDIF: the label
  // belongs at 3, and END WINDOW stays there as a plain statement.
  const std::string no_else = "FUNCTION Preview( lModal )\n" + window +
                              "   IF lModal\n"
                              "      DEFINE WINDOW Pages MODAL\n"
                              "   ENDIF\n"
                              "   @ 1, 1 LABEL b\n"
                              "   END WINDOW\n"
                              "   RETURN NIL\n";
  EXPECT_EQ(formatted(no_else, each_branch).text, no_else);
  // Has an ELSE, but its branch ends in no command block. One branch ending in a window is not
  // enough, and the label stands at 3 as it does without an ELSE.
  const std::string one_branch = "FUNCTION Preview( lModal )\n" + window +
                                 "   IF lModal\n"
                                 "      DEFINE WINDOW Pages MODAL\n"
                                 "   ELSE\n"
                                 "      x := 1\n"
                                 "   ENDIF\n"
                                 "   @ 1, 1 LABEL b\n"
                                 "   END WINDOW\n"
                                 "   RETURN NIL\n";
  EXPECT_EQ(formatted(one_branch, each_branch).text, one_branch);
}

// The language's own closers keep their meaning: END alone, END IF and
// END SEQUENCE close the language's blocks, through a command block left
// open inside them, and a command closer never closes a language block.
TEST(CommandBlocks, LanguageClosersKeepTheirMeaning) {
  // Shows DEFINE TOOLBAR ... END TOOLBAR with a step of 3. It is put before each case, but the
  // style is read from it alone, so the flat case bodies take no part in the reading.
  const char* style =
      "FUNCTION f()\n"
      "   DEFINE TOOLBAR t\n"
      "      BUTTON b1\n"
      "   END TOOLBAR\n"
      "   RETURN NIL\n";
  // In the first case the IF stands at 3, the toolbar at 6 and its button at 9. END alone goes to
  // 3: it closes the IF and ends the toolbar left open inside it, so x := 1 stands at 3 too. Were
  // END taken for the toolbar's closer, it would stand at 6 and leave the IF open.
  const char* cases[][2] = {
      {"FUNCTION g()\nIF a\nDEFINE TOOLBAR t\nBUTTON b1\nEND\nx := 1\nRETURN NIL\n",
       "FUNCTION g()\n   IF a\n      DEFINE TOOLBAR t\n         BUTTON b1\n   END\n   x := 1\n"
       "   RETURN NIL\n"},
      {"FUNCTION g()\nBEGIN SEQUENCE\nDEFINE TOOLBAR t\nEND SEQUENCE\nx := 1\nRETURN NIL\n",
       "FUNCTION g()\n   BEGIN SEQUENCE\n      DEFINE TOOLBAR t\n   END SEQUENCE\n   x := 1\n"
       "   RETURN NIL\n"},
      {"FUNCTION g()\nDEFINE TOOLBAR t\nIF a\nEND TOOLBAR\nEND IF\nRETURN NIL\n",
       // Its own closer inside IF closes nothing: the toolbar stays open.
       "FUNCTION g()\n   DEFINE TOOLBAR t\n      IF a\n         END TOOLBAR\n      END IF\n"
       "      RETURN NIL\n"},
  };
  for (const auto& row : cases) {
    std::string input = std::string(style) + row[0];
    std::string expected = std::string(style) + row[1];
    Result result = formatted(input, style);
    EXPECT_EQ(result.text, expected) << row[0];
    // A toolbar ended by a language closer, or still open at the end of the file, is not counted
    // as a problem.
    EXPECT_EQ(result.problems, 0) << row[0];
  }
}

// END and a word is END to the compiler, and closes the innermost block
// where the word is its name mistyped; but where the file shows the word
// as a command block's closer, it is that command, even in a block whose
// name it nearly spells (FORM, FOR).
TEST(CommandBlocks, TheFilesCommandClosersCloseNoLanguageBlockTheyNearlyName) {
  // Makes FORM a command closer of the file. The word is also FOR with one letter more, so the two
  // readings of END FORM compete in the cases below.
  const char* style =
      "FUNCTION f()\n"
      "   DEFINE FORM a\n"
      "      ITEM x\n"
      "   END FORM\n"
      "   RETURN NIL\n";
  // In the second case no form is open, yet END FORM stays a plain statement at 6, inside the FOR,
  // and NEXT closes the loop at 3. In the third, FRO is FOR with a letter moved and closes no
  // command of the file, so END FRO closes the loop itself and stands at 3.
  const char* cases[][2] = {
      {"FUNCTION g()\nFOR i := 1 TO 3\nDEFINE FORM b\nITEM y\nEND FORM\nNEXT\nRETURN NIL\n",
       "FUNCTION g()\n   FOR i := 1 TO 3\n      DEFINE FORM b\n         ITEM y\n      END FORM\n"
       "   NEXT\n   RETURN NIL\n"},
      {"FUNCTION g()\nFOR i := 1 TO 3\nEND FORM\nNEXT\nRETURN NIL\n",
       "FUNCTION g()\n   FOR i := 1 TO 3\n      END FORM\n   NEXT\n   RETURN NIL\n"},
      {"FUNCTION g()\nFOR i := 1 TO 3\nEND FRO\nRETURN NIL\n",
       "FUNCTION g()\n   FOR i := 1 TO 3\n   END FRO\n   RETURN NIL\n"},
  };
  // Without the pair learned, END FORM could pass for a mistyped END FOR, and the cases would fail
  // for another reason than the one they test.
  ASSERT_EQ(read_style(style).commands.count, 1u);
  for (const auto& row : cases) {
    std::string input = std::string(style) + row[0];
    std::string expected = std::string(style) + row[1];
    Result result = formatted(input, style);
    EXPECT_EQ(result.text, expected) << row[0];
    EXPECT_EQ(result.problems, 0) << row[0];
  }
}

TEST(CommandBlocks, AMistypedBlockNameIsOneSlipOfTheKeys) {
  // Each kind of slip is here: a letter more (WIDTH), changed (WITN), moved (WHIT) and left out
  // (WIT). For the two-letter IF, only a moved letter (FI) and a changed one (ID).
  const char* slips[][2] = {{"WIDTH", "WITH"},       {"WITN", "WITH"},   {"WHIT", "WITH"},
                            {"WIT", "WITH"},         {"FI", "IF"},       {"ID", "IF"},
                            {"SQUENCE", "SEQUENCE"}, {"OBJET", "OBJECT"}};
  for (const auto& row : slips) EXPECT_TRUE(misspells(row[0], row[1])) << row[0];
  const char* others[][2] = {{"WITH", "WITH"}, {"DOC", "DO"},      {"IFF", "IF"},
                             {"I", "IF"},      {"WINDOW", "WITH"}, {"WIDTHS", "WITH"},
                             {"HTIW", "WITH"}, {"FORMS", "FOR"}};
  for (const auto& row : others) EXPECT_FALSE(misspells(row[0], row[1])) << row[0];
  // Room for COMMAND_WORD_MAX letters and the terminator. The functions take the array by
  // reference, so a buffer of another size does not compile.
  char word[COMMAND_WORD_MAX + 1];
  const char* ends[][2] = {{"END WIDTH", "WIDTH"}, {"end  fi // the inner IF", "FI"}};
  for (const auto& row : ends) {
    // An ASSERT, as the word is compared next and means something only after a match.
    ASSERT_TRUE(end_and_word(row[0], std::strlen(row[0]), 0, word)) << row[0];
    EXPECT_STREQ(word, row[1]);
  }
  // ENDWIDTH in one word is refused here, though command_closer_word takes closers written that
  // way (ENDMENU). Something other than a comment after the word, a parenthesis, or a longer word
  // that starts with END is refused as well.
  const char* no_ends[] = {"END", "ENDWIDTH", "END WIDTH x", "END( x )", "ENDING WIDTH"};
  for (const char* line : no_ends) {
    EXPECT_FALSE(end_and_word(line, std::strlen(line), 0, word)) << line;
  }
}

TEST(CommandBlocks, ClosersOfTheLanguageAreNoCommandClosers) {
  const char* language[] = {"END IF",    "ENDIF",   "END SEQUENCE", "END SEQU", "ENDI", "ENDDO",
                            "END CLASS", "ENDCASE", "ENDFUNC",      "END WITH", "END"};
  char word[COMMAND_WORD_MAX + 1];
  for (const char* line : language) {
    EXPECT_FALSE(command_closer_word(line, std::strlen(line), 0, word)) << line;
  }
  // The spaced and the joined spelling give the same kind of key, in upper case, so END MENU and
  // ENDMENU would close the same pair.
  const char* commands[][2] = {{"END WINDOW", "WINDOW"},
                               {"end  popup // the file menu", "POPUP"},
                               {"ENDMENU", "MENU"},
                               {"EndPage", "PAGE"}};
  for (const auto& row : commands) {
    ASSERT_TRUE(command_closer_word(row[0], std::strlen(row[0]), 0, word)) << row[0];
    EXPECT_STREQ(word, row[1]);
  }
  // The mark before the word keeps this key apart from the one END gives. Unlike END, ACTIVATE may
  // have clauses after its word, such as the dialog's name and CENTERED.
  const char* activated[][2] = {{"ACTIVATE DIALOG oDlg CENTERED", "+DIALOG"},
                                {"activate window oWnd // shown", "+WINDOW"}};
  for (const auto& row : activated) {
    ASSERT_TRUE(command_closer_word(row[0], std::strlen(row[0]), 0, word)) << row[0];
    EXPECT_STREQ(word, row[1]);
  }
  // What only begins like a closer: calls, assignments, END WINDOW with a word after it, and
  // ACTIVATE with no word. ACTIVATE IF is refused because IF names a block of the language.
  const char* statements[] = {"END WINDOW x",  "EndDialog( x )", "ENDING := 1",     "ACTIVATE := 1",
                              "Activate( x )", "ACTIVATE x:= 1", "ACTIVATE IF x y", "ACTIVATE"};
  for (const char* line : statements) {
    EXPECT_FALSE(command_closer_word(line, std::strlen(line), 0, word)) << line;
  }
}

}  // namespace
}  // namespace marqueth
