// What a whole run shows on standard output: the banner, the progress
// notice, the line numbers, the echoed text and the summary, byte for
// byte, together with the file each run leaves.
#include <gtest/gtest.h>

#include "binary_runner.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

// Runs marqueth on a.prg and compares the file and standard output byte for byte with one row of a
// table. The rows go to check_run, which formats the input with the row's switches and, for a
// stable row, formats the expected file once more without them. The expected screen text is put
// together from shared pieces such as BANNER and ONE_IF_ROWS, except in the first test, which
// spells everything out.
struct RunCase {
  const char* what;
  std::string input;
  std::vector<std::string> switches;
  std::string expected_file;
  std::string expected_output;
  // The expected file, formatted again without switches, comes back
  // unchanged. Not so where a blank line was inserted inside a block: run
  // again, it gets the block's indentation.
  bool stable;
};

// Exit status 0 is required of every row, also of those whose block counts differ: such errors are
// reported on the screen and do not fail the run.
void check_run(const RunCase& c) {
  SCOPED_TRACE(c.what);
  ScratchDir dir;
  write_file(dir.file("a.prg"), c.input);
  std::vector<std::string> arguments{"a.prg"};
  arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
  RunResult result = run_marqueth(dir.path(), arguments);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), c.expected_file);
  EXPECT_EQ(result.standard_output, c.expected_output);
  if (!c.stable) return;
  // The expected text is written anew, so the second run starts from it even when the first one
  // went wrong.
  write_file(dir.file("a.prg"), c.expected_file);
  result = run_marqueth(dir.path(), {"a.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), c.expected_file) << "formatted again";
}

TEST(Report, NormalModeShowsBannerNoticeLineCountAndSixCounts) {
  ScratchDir dir;
  write_file(dir.file("plain.prg"), "use names\r\n  list\r\nquit\r\n");
  RunResult result = run_marqueth(dir.path(), {"plain.prg"});
  EXPECT_EQ(result.exit_status, 0);
  // Written out in full instead of with BANNER and its companions, so a mistake in those constants
  // can show here. Counts are right-aligned in four columns.
  EXPECT_EQ(result.standard_output,
            " Marqueth  Version 1.0 \r\n"
            " dBase Program Indentation  Copyright (c) 2026 the Marqueth developers \r\n"
            "\r\n\r\n\t\t Working .....\r\n\r\n\r\n"
            "\r\n\r\n   3 lines in plain.prg "
            "\r\n\r\n   0 IF's\r\n"
            "   0 ENDFIF's\r\n"
            "   0 DO WHILE's\r\n"
            "   0 ENDDO's\r\n"
            "   0 DO CASE's\r\n"
            "   0 ENDCASE's\r\n");
  EXPECT_EQ(read_file(dir.file("plain.prg")), "use names\r\nlist\r\nquit\r\n");
}

// Each pair of counts that differ gets its error line straight after it.
TEST(Report, UnmatchedCountsAreFollowedByTheirErrorLine) {
  // A difference in either direction gives the error line: 2 IF against 1 ENDIF, or 0 against 1.
  // In the first row the ENDIF closes the inner IF and so stands at three columns. A closing line
  // with nothing open leaves no trace in the indentation: the x after endcase and endif stays at
  // the margin.
  const RunCase cases[] = {
      {"two IF lines against one ENDIF",
       "if a\r\nif b\r\nendif\r\n",
       {},
       "if a\r\n   if b\r\n   endif\r\n",
       BANNER + WORKING_NOTICE +
           "\r\n\r\n   3 lines in a.prg "
           "\r\n\r\n   2 IF's\r\n"
           "   1 ENDFIF's\r\n"
           "Errors found in IF constructs !\r\n"
           "   0 DO WHILE's\r\n"
           "   0 ENDDO's\r\n"
           "   0 DO CASE's\r\n"
           "   0 ENDCASE's\r\n",
       true},
      {"a DO WHILE without its ENDDO",
       "do while t\r\nx\r\n",
       {},
       "do while t\r\n   x\r\n",
       BANNER + WORKING_NOTICE +
           "\r\n\r\n   2 lines in a.prg "
           "\r\n\r\n   0 IF's\r\n"
           "   0 ENDFIF's\r\n"
           "   1 DO WHILE's\r\n"
           "   0 ENDDO's\r\n"
           "Errors found in DO WHILE constructs !\r\n"
           "   0 DO CASE's\r\n"
           "   0 ENDCASE's\r\n",
       true},
      {"an ENDCASE without its DO CASE, and an ENDIF without its IF",
       "endcase\r\nendif\r\nx\r\n",
       {},
       "endcase\r\nendif\r\nx\r\n",
       BANNER + WORKING_NOTICE +
           "\r\n\r\n   3 lines in a.prg "
           "\r\n\r\n   0 IF's\r\n"
           "   1 ENDFIF's\r\n"
           "Errors found in IF constructs !\r\n"
           "   0 DO WHILE's\r\n"
           "   0 ENDDO's\r\n"
           "   0 DO CASE's\r\n"
           "   1 ENDCASE's\r\n"
           "Errors found in DO CASE constructs !\r\n",
       true},
  };
  for (const RunCase& c : cases) check_run(c);
}

TEST(Report, EmptyFileReportsZeroLinesAndZeroCounts) {
  // Ctrl-Z is the DOS end-of-file mark: it is neither counted as a line nor written back, so both
  // rows expect the same empty file and the same screen.
  const RunCase cases[] = {
      {"empty file",
       "",
       {},
       "",
       BANNER + WORKING_NOTICE + "\r\n\r\n   0 lines in a.prg " + NO_BLOCK_ROWS,
       true},
      {"only Ctrl-Z",
       "\x1a",
       {},
       "",
       BANNER + WORKING_NOTICE + "\r\n\r\n   0 lines in a.prg " + NO_BLOCK_ROWS,
       true},
  };
  for (const RunCase& c : cases) check_run(c);
}

// The +B, -l, -b and -s examples: the file each leaves and the whole of
// standard output.
TEST(Report, BlankLinesNumbersAndEchoShowAsDocumented) {
  const std::string if_block = "IF A\r\nX\r\nENDIF\r\nY\r\n";
  // The blank lines go in before IF and after ENDIF, even at the very top of the file, so 4 lines
  // become 6.
  const std::string if_spaced = "\r\nIF A\r\n   X\r\nENDIF\r\n\r\nY\r\n";
  const std::string case_block = "DO CASE\r\nCASE A\r\nX\r\nENDCASE\r\nY\r\n";
  // Four lines are added to five: before DO CASE, before CASE, before ENDCASE and after it, which
  // gives the 9 of the summary.
  const std::string case_spaced = "\r\nDO CASE\r\n\r\nCASE A\r\n   X\r\n\r\nENDCASE\r\n\r\nY\r\n";
  // Without -s, inserted lines print no number but still advance it: 2 3 4 6 for the spaced IF
  // block. With -s they appear as numbers 1 and 5. -b drops the source's blank lines but not those
  // of +B: nine lines lose five and gain two, which makes 6. A source's blank line inside an IF
  // gets the block's three spaces, as the -s row shows; the DO CASE rows have such lines in their
  // expected file and so are not stable.
  const RunCase cases[] = {
      {"+B around an IF block",
       if_block,
       {"+B"},
       if_spaced,
       BANNER + WORKING_NOTICE + "\r\n\r\n   6 lines in a.prg " + ONE_IF_ROWS,
       true},
      {"+B around an IF block, numbered on the screen",
       if_block,
       {"-s", "-l", "+B"},
       if_spaced,
       A_PRG_HEADING +
           "   1 \r\n"
           "   2 IF A\r\n"
           "   3    X\r\n"
           "   4 ENDIF\r\n"
           "   5 \r\n"
           "   6 Y\r\n" +
           ONE_IF_ROWS,
       true},
      {"+B around a DO CASE block",
       case_block,
       {"+B"},
       case_spaced,
       BANNER + WORKING_NOTICE + "\r\n\r\n   9 lines in a.prg " + ONE_CASE_ROWS,
       false},
      {"+B around a DO CASE block, numbered on the screen",
       case_block,
       {"-s", "-l", "+B"},
       case_spaced,
       A_PRG_HEADING +
           "   1 \r\n"
           "   2 DO CASE\r\n"
           "   3 \r\n"
           "   4 CASE A\r\n"
           "   5    X\r\n"
           "   6 \r\n"
           "   7 ENDCASE\r\n"
           "   8 \r\n"
           "   9 Y\r\n" +
           ONE_CASE_ROWS,
       false},
      {"-l alone: numbers with no line ends",
       if_block,
       {"-l"},
       "IF A\r\n   X\r\nENDIF\r\nY\r\n",
       BANNER + WORKING_NOTICE + "   1    2    3    4 \r\n\r\n   4 lines in a.prg " + ONE_IF_ROWS,
       true},
      {"-l and +B off the screen: inserted lines get no number",
       if_block,
       {"-l", "+B"},
       if_spaced,
       BANNER + WORKING_NOTICE + "   2    3    4    6 \r\n\r\n   6 lines in a.prg " + ONE_IF_ROWS,
       true},
      {"-b and +B: the only blank lines are the inserted ones",
       "\r\nIF A\r\n \t \r\nX\r\n\r\nENDIF\r\n\t\r\nY\r\n\r\n",
       {"-b", "+B"},
       if_spaced,
       BANNER + WORKING_NOTICE + "\r\n\r\n   6 lines in a.prg " + ONE_IF_ROWS,
       true},
      {"-b alone drops blank lines from the file and the count",
       "IF A\r\n\r\n  \r\nX\r\n",
       {"-b"},
       "IF A\r\n   X\r\n",
       BANNER + WORKING_NOTICE +
           "\r\n\r\n   2 lines in a.prg "
           "\r\n\r\n   1 IF's\r\n"
           "   0 ENDFIF's\r\n"
           "Errors found in IF constructs !\r\n"
           "   0 DO WHILE's\r\n"
           "   0 ENDDO's\r\n"
           "   0 DO CASE's\r\n"
           "   0 ENDCASE's\r\n",
       true},
      {"-s alone shows the text as it goes to the file",
       "  IF A\r\n\r\nX\r\nENDIF",
       {"-s"},
       "IF A\r\n   \r\n   X\r\nENDIF",
       A_PRG_HEADING + "IF A\r\n   \r\n   X\r\nENDIF" + ONE_IF_ROWS,
       true},
      {"-s and +B show every inserted line as an empty screen line",
       if_block,
       {"-s", "+B"},
       if_spaced,
       A_PRG_HEADING + if_spaced + ONE_IF_ROWS,
       true},
  };
  // The +B rows marked stable also show that blank lines outside a block survive the plain second
  // run without indentation.
  for (const RunCase& c : cases) check_run(c);
}

}  // namespace
}  // namespace marqueth_test
