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
  write_file(dir.file("a.prg"),
             "if a\r\ndo case\r\ncase b\r\nx\r\nendcase\r\nelse\r\ny\r\nendif\r\n");
  RunResult result = run_marqueth(dir.path(), {"a.prg", "+B"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
}

TEST(BlockErrors, TwentyAFileAndThenHowManyMore) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), repeat("enddo\r\n", 27));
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
  EXPECT_EQ(read_file(dir.file("a.prg")), "x\r\n\r\nif a\r\nendif\r\n\r\nendif\r\n\r\n");
}

}  // namespace
}  // namespace marqueth_test
