// Where the blocks go wrong, on standard error in the form editors jump
// to, beside the summary the classic run has always printed.
#include <gtest/gtest.h>

#include <string>

#include "binary_runner.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

TEST(BlockErrors, EachProblemIsNamedAtItsLine) {
  ScratchDir dir;
  write_file(dir.file("a.prg"),
             "endif\r\n"         // 1
             "if a\r\n"          // 2
             "do while b\r\n"    // 3
             "else\r\n"          // 4
             "endif\r\n"         // 5
             "case x\r\n"        // 6
             "do case\r\n"       // 7
             "otherwise\r\n"     // 8
             "endcase\r\n"       // 9
             "enddo\r\n"         // 10
             "do while c\r\n");  // 11
  RunResult result = run_marqueth(dir.path(), {"a.prg"});
  // Block errors leave the status at 0 in this run, while the harbour table below expects 3 for
  // them.
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error,
            "a.prg:1: ENDIF without IF\n"
            "a.prg:4: ELSE outside IF\n"
            "a.prg:5: ENDIF closes the DO WHILE of line 3\n"
            "a.prg:6: CASE outside DO CASE\n"
            "a.prg:10: ENDDO closes the IF of line 2\n"
            "a.prg:11: DO WHILE never closed\n");
  // Standard output is the classic run's, error lines of the counts and all.
  EXPECT_EQ(result.standard_output, BANNER + WORKING_NOTICE +
                                        "\r\n\r\n  11 lines in a.prg "
                                        "\r\n\r\n   1 IF's\r\n"
                                        "   2 ENDFIF's\r\n"
                                        "Errors found in IF constructs !\r\n"
                                        "   2 DO WHILE's\r\n"
                                        "   1 ENDDO's\r\n"
                                        "Errors found in DO WHILE constructs !\r\n"
                                        "   1 DO CASE's\r\n"
                                        "   1 ENDCASE's\r\n");
}

TEST(BlockErrors, AWellFormedFilePrintsNothingThere) {
  ScratchDir dir;
  // The DO CASE opens and closes inside the IF, so by the time ELSE comes the IF is innermost
  // again and the middle is accepted.
  write_file(dir.file("a.prg"),
             "if a\r\ndo case\r\ncase b\r\nx\r\nendcase\r\nelse\r\ny\r\nendif\r\n");
  RunResult result = run_marqueth(dir.path(), {"a.prg", "+B"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
}

TEST(BlockErrors, TwentyAFileAndThenHowManyMore) {
  ScratchDir dir;
  // With nothing open, each of the 27 lines is one error: 20 are listed and the remaining 7 are
  // only counted.
  write_file(dir.file("a.prg"), repeat("enddo\r\n", 27));
  // The second file shows that the limit starts afresh for each file and that the count of the
  // first comes before the messages of the next.
  write_file(dir.file("b.prg"), "if a\r\n");
  RunResult result = run_marqueth(dir.path(), {"--check", "a.prg", "b.prg"});
  std::string expected;
  for (int line = 1; line <= 20; ++line) {
    expected += "a.prg:" + std::to_string(line) + ": ENDDO without DO WHILE\n";
  }
  expected += "a.prg: 7 more block errors\nb.prg:1: IF never closed\n";
  EXPECT_EQ(result.standard_error, expected);
  EXPECT_EQ(result.standard_output, "");
}

// Line numbers are those of the text written: with +B, the blank lines
// it puts in count.
TEST(BlockErrors, LinesAreNumberedAsInTheFormattedText) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), "x\r\nif a\r\nendif\r\nendif\r\n");
  RunResult result = run_marqueth(dir.path(), {"a.prg", "+B", "--quiet"});
  EXPECT_EQ(result.standard_error, "a.prg:6: ENDIF without IF\n");
  // The file is rewritten in spite of its block error, and the blank lines in it are the ones the
  // reported number counts.
  EXPECT_EQ(read_file(dir.file("a.prg")), "x\r\n\r\nif a\r\nendif\r\n\r\nendif\r\n\r\n");
}

// The harbour dialect's blocks, each kind of problem for each kind of block,
// in the terms of the indentation it gives: a closer finds its block through
// blocks left open inside it, which it ends; END alone closes the innermost
// block, whatever it is; a routine or a class ends every block.
TEST(BlockErrors, EveryHarbourBlockIsChecked) {
  struct Case {
    // Shown by SCOPED_TRACE when a check fails, to tell which entry of the table it was.
    const char* what;
    const char* input;
    // The whole of standard error, in line order. An empty string means no problem, and it also
    // decides the expected exit status: 0 when empty, 3 otherwise.
    const char* errors;
  };
  const Case cases[] = {
      {"a well-formed file",
       "PROCEDURE Main\nIF a\nELSEIF b\nELSE\nENDIF\nDO WHILE a\nENDDO\nWHILE b\nEND\n"
       "FOR i := 1 TO 2\nNEXT\nFOR EACH x IN y\nENDFOR\nDO CASE\nCASE a\nOTHERWISE\nENDCASE\n"
       "SWITCH x\nCASE 1\nOTHERWISE\nENDSWITCH\nSWITCH x\nCASE 1\nDEFAULT\nEND SWITCH\n"
       "BEGIN SEQUENCE\nRECOVER\nALWAYS\nEND SEQUENCE\nTRY\nCATCH e\nFINALLY\nEND TRY\n"
       "WITH OBJECT o\nEND WITH\nb := {|x|\nIF x\nENDIF\n}\nRETURN\nCLASS Foo\nENDCLASS\n",
       ""},
      {"END alone closes the innermost block of any kind",
       "FOR i := 1 TO 2\nSWITCH i\nTRY\nWITH OBJECT o\nBEGIN SEQUENCE\nDO CASE\nWHILE a\nIF b\n"
       "END\nEND\nEND\nEND\nEND\nEND\nEND\nEND\n",
       ""},
      {"closers without their blocks",
       "ENDIF\nENDDO\nENDCASE\nNEXT\nENDSWITCH\nENDSEQUENCE\nEND TRY\nENDWITH\nENDCLASS\n"
       "END SEQUENCE\nEND\n",
       "a.prg:1: ENDIF without IF\n"
       "a.prg:2: ENDDO without DO WHILE\n"
       "a.prg:3: ENDCASE without DO CASE\n"
       "a.prg:4: NEXT without FOR\n"
       "a.prg:5: ENDSWITCH without SWITCH\n"
       "a.prg:6: ENDSEQUENCE without BEGIN SEQUENCE\n"
       "a.prg:7: END without TRY\n"
       "a.prg:8: ENDWITH without WITH OBJECT\n"
       "a.prg:9: ENDCLASS without CLASS\n"
       "a.prg:10: END without BEGIN SEQUENCE\n"
       "a.prg:11: END without an open block\n"},
      {"middles outside their blocks",
       "ELSEIF a\nELSE\nCASE 1\nOTHERWISE\nDEFAULT\nRECOVER\nALWAYS\nCATCH\nFINALLY\n"
       "DO CASE\nDEFAULT\nENDCASE\n",
       "a.prg:1: ELSEIF outside IF\n"
       "a.prg:2: ELSE outside IF\n"
       "a.prg:3: CASE outside DO CASE\n"
       "a.prg:4: OTHERWISE outside DO CASE\n"
       "a.prg:5: DEFAULT outside SWITCH\n"
       "a.prg:6: RECOVER outside BEGIN SEQUENCE\n"
       "a.prg:7: ALWAYS outside BEGIN SEQUENCE\n"
       "a.prg:8: CATCH outside TRY\n"
       "a.prg:9: FINALLY outside TRY\n"
       "a.prg:11: DEFAULT outside SWITCH\n"},
      {"closers and middles that end blocks of other kinds inside their own",
       "IF a\nFOR i := 1 TO 2\nENDIF\nBEGIN SEQUENCE\nIF b\nRECOVER\nEND SEQUENCE\n"
       "SWITCH x\nCASE 1\nWHILE b\nCASE 2\nENDSWITCH\nb := {|x|\nIF x\n}\n"
       "IF c ; WITH OBJECT o ; ENDIF\n",
       "a.prg:3: ENDIF closes the FOR of line 2\n"
       "a.prg:6: RECOVER closes the IF of line 5\n"
       "a.prg:11: CASE closes the DO WHILE of line 10\n"
       "a.prg:15: } closes the IF of line 14\n"
       "a.prg:16: ENDIF closes the WITH OBJECT of line 16\n"},
      {"blocks never closed, at the end",
       "IF a\nDO WHILE b\nWHILE c\nDO CASE\nFOR i := 1 TO 2\nFOR EACH x IN y\nSWITCH x\n"
       "BEGIN SEQUENCE\nTRY\nWITH OBJECT o\nb := {|x|\n",
       "a.prg:1: IF never closed\n"
       "a.prg:2: DO WHILE never closed\n"
       "a.prg:3: DO WHILE never closed\n"
       "a.prg:4: DO CASE never closed\n"
       "a.prg:5: FOR never closed\n"
       "a.prg:6: FOR never closed\n"
       "a.prg:7: SWITCH never closed\n"
       "a.prg:8: BEGIN SEQUENCE never closed\n"
       "a.prg:9: TRY never closed\n"
       "a.prg:10: WITH OBJECT never closed\n"
       "a.prg:11: code block never closed\n"},
      {"routines and classes end the blocks left open",
       "FUNCTION One\nIF a\nPROCEDURE Two\nFOR i := 1 TO 2\nSTATIC FUNCTION Three\nTRY\n"
       "METHOD Four\nSWITCH x\nINIT PROCEDURE Five\nWHILE a\nCLASS Six\nENDCLASS\n"
       "FUNCTION Seven\nDO CASE\nCREATE CLASS Eight\nENDCLASS\nCLASS Nine\n",
       "a.prg:2: IF never closed\n"
       "a.prg:4: FOR never closed\n"
       "a.prg:6: TRY never closed\n"
       "a.prg:8: SWITCH never closed\n"
       "a.prg:10: DO WHILE never closed\n"
       "a.prg:14: DO CASE never closed\n"
       "a.prg:17: CLASS never closed\n"},
      // Each of these compiles: the blocks are those the compiler finds.
      {"the inline IF as a statement opens no block",
       "FUNCTION f()\nIF( a, x := 1, )\nif (b, y(), z( 1, 2 ))\nRETURN nil\n", ""},
      {"a prefix ++ or -- begins the expression of IF, ELSEIF, WHILE, CASE",
       "FUNCTION f()\nIF ++n == 1\nELSEIF --n < 1\nENDIF\nDO WHILE --j > 0\nENDDO\n"
       "DO CASE\nCASE ++k > 2\nENDCASE\nRETURN nil\n",
       ""},
      {"TRY and BEGIN SEQUENCE close each other",
       "FUNCTION f()\nTRY\nRECOVER USING e\nEND SEQUENCE\nBEGIN SEQUENCE\nCATCH e\nEND TRY\n"
       "RETURN nil\n",
       ""},
      {"the file's own rules that name a keyword or give one",
       "#xcommand IF <c> THEN <s> => IF <c> ; <s> ; END\n#xcommand ENDWITH => Self := NIL\n"
       "#xcommand TRY => BEGIN SEQUENCE\n#define IFNIL( x ) IF( (x) == NIL )\nFUNCTION f( a )\n"
       "IF a == 1 THEN a := 2\nIFNIL( a )\nENDIF\nENDWITH\nRETURN a\n",
       ""},
      {"END IF, END DO or END CASE is END, which closes the innermost block",
       "FUNCTION f()\nDO WHILE a\nIF b\nENDIF\nEND IF\nFOR i := 1 TO 2\nEND DO\n"
       "IF c\nWHILE d\nEND IF\nENDIF\nWITH OBJECT o\nEND WIDTH\nRETURN nil\n",
       ""},
      {"xHarbour's NAMESPACE name ends at an END", "NAMESPACE app\nFUNCTION f()\nRETURN 1\nEND\n",
       ""},
      {"a closer after ';' without its block is text of a command's argument",
       "FUNCTION f()\nTEST {1}, FOR i := 1 TO 2 ; x() ; NEXT\nRETURN nil\n", ""},
      {"the blocks of #if 0 code, never compiled, end at its #endif",
       "FUNCTION f()\n#if 0\nIF a\nELSE\n#endif\nIF b\nENDIF\nRETURN nil\n", ""},
      {"the problems of #if 0 code, never compiled, are none",
       "FUNCTION f()\nIF a\n#if 0\nCATCH e\nENDDO\nFUNCTION g()\n#endif\nENDIF\nRETURN nil\n", ""},
      {"a ';' and a statement after TRY end it: TRY alone",
       "FUNCTION f()\nTRY\nTRY ; x() ; CATCH ; END\ny()\nCATCH e\nz()\nEND\nRETURN nil\n", ""},
      {"each #else branch starts from the blocks its #if found",
       "#ifdef A\nIF a\n#else\nIF b\n#endif\nENDIF\n#if B\nENDIF\n#endif\n",
       "a.prg:8: ENDIF without IF\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory for each entry, because the run formats a.prg in place.
    ScratchDir dir;
    write_file(dir.file("a.prg"), c.input);
    RunResult result = run_marqueth(dir.path(), {"--dialect=harbour", "a.prg", "--quiet"});
    // Formatted, and with block errors the status says so.
    EXPECT_EQ(result.exit_status, c.errors[0] == 0 ? 0 : 3);
    // Compared as a whole, so an extra message fails the test just as a missing one does.
    EXPECT_EQ(result.standard_error, c.errors);
  }
}

// The compiler reads END and any word as END: the WITH OBJECT that a
// mistyped END WITH closes leaves nothing open, so a file laid out already
// passes --check.
TEST(BlockErrors, AMistypedEndWithClosesItsBlock) {
  ScratchDir dir;
  // Already laid out with three spaces a level. The IF after END WIDTH stands at the level of WITH
  // OBJECT, which is right only if that block has ended; were it still open, the IF would belong
  // one level deeper and the check would find a difference.
  const char* const input =
      "FUNCTION f( oBrw )\n"
      "   WITH OBJECT oBrw\n"
      "      :nHeight := 20\n"
      "   END WIDTH\n"
      "   IF oBrw:lDrawn\n"
      "      oBrw:Refresh()\n"
      "   ENDIF\n"
      "   RETURN NIL\n";
  write_file(dir.file("a.prg"), input);
  RunResult check = run_marqueth(dir.path(), {"--dialect=harbour", "--check", "a.prg"});
  EXPECT_EQ(check.standard_error, "");
  EXPECT_EQ(check.standard_output, "");
  EXPECT_EQ(check.exit_status, 0);
}

// The harbour dialect numbers the lines as written too, and its problems
// come with every way of running.
TEST(BlockErrors, HarbourLinesAreNumberedAsWrittenInEveryMode) {
  ScratchDir dir;
  const char* const input = "x\nIF a\nENDIF\nENDIF\nFUNCTION f\nFOR i := 1 TO 2\n";
  write_file(dir.file("a.prg"), input);
  // The check and the filter run come before the in-place run, which rewrites a.prg; in the other
  // order the check would read text that is already formatted.
  RunResult check = run_marqueth(dir.path(), {"--dialect=harbour", "--check", "a.prg", "+B"});
  const char* const expected = "a.prg:6: ENDIF without IF\na.prg:10: FOR never closed\n";
  EXPECT_EQ(check.standard_error, expected);
  // The argument "-" makes the program read its standard input, so the messages carry <stdin> in
  // place of a file name, with the same line numbers.
  RunResult filter = run_marqueth_on_input(dir.path(), {"--dialect=harbour", "-", "+B"}, input);
  EXPECT_EQ(filter.standard_error, "<stdin>:6: ENDIF without IF\n<stdin>:10: FOR never closed\n");
  RunResult in_place = run_marqueth(dir.path(), {"--dialect=harbour", "a.prg", "+B", "--quiet"});
  EXPECT_EQ(in_place.standard_error, expected);
  // The FOR is indented inside its function but gets no closer: problems are reported, and the
  // text gains only blank lines and indentation.
  EXPECT_EQ(read_file(dir.file("a.prg")),
            "x\n\nIF a\nENDIF\n\nENDIF\n\nFUNCTION f\n\n   FOR i := 1 TO 2\n");
}

}  // namespace
}  // namespace marqueth_test
