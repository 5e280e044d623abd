// Inputs that a careless formatter would let damage the program or the
// machine: blocks that are never closed (the output must stay bounded) and
// files that the DOS reading could not take without losing bytes (refused,
// the file left as it was, the first such byte named on standard error).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "binary_runner.h"
#include "child_process.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

const std::string BANNER_AND_NOTICE = BANNER + WORKING_NOTICE;

TEST(InputSafety, UnclosedBlocksKeepTheOutputBoundedAndTheCountsExact) {
  ScratchDir dir(big_scratch_base());
  const int lines = 200000;
  const std::string input = repeat("IF x\r\n", lines);
  write_file(dir.file("deep.prg"), input);
  auto start = std::chrono::steady_clock::now();
  Ending ending = run_marqueth_until(dir.path(), {"deep.prg"});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(ending.exit_status, 0);
  EXPECT_EQ(ending.standard_output, std::string(BANNER_AND_NOTICE) +
                                        "\r\n\r\n200000 lines in deep.prg "
                                        "\r\n\r\n200000 IF's\r\n"
                                        "   0 ENDFIF's\r\n"
                                        "Errors found in IF constructs !\r\n"
                                        "   0 DO WHILE's\r\n"
                                        "   0 ENDDO's\r\n"
                                        "   0 DO CASE's\r\n"
                                        "   0 ENDCASE's\r\n");
  std::string output = read_file(dir.file("deep.prg"));
  EXPECT_LE(output.size(), input.size() + 242u * lines);
  // Past level 80 every line stands at the cap.
  const std::string capped = std::string(240, ' ') + "IF x\r\n";
  EXPECT_EQ(output.substr(output.size() - capped.size()), capped);
  EXPECT_LT(seconds, 10.0) << "a run of seconds";
}

// Lines inside a TEXT block are no commands: an "if" there counts for
// nothing.
TEST(InputSafety, TextBlockLinesAreNotCounted) {
  ScratchDir dir;
  write_file(dir.file("t.prg"), "IF a\r\ntext\r\n  if b\r\nendtext\r\nENDIF\r\n");
  RunResult result = run_marqueth(dir.path(), {"t.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output,
            std::string(BANNER_AND_NOTICE) + "\r\n\r\n   5 lines in t.prg " + ONE_IF_ROWS);
  EXPECT_EQ(read_file(dir.file("t.prg")), "IF a\r\n   text\r\n  if b\r\n   endtext\r\nENDIF\r\n");
}

struct LossyCase {
  std::string content;
  const char* summary;  // the line count and counts the run reports first
  const char* standard_error;
};

TEST(InputSafety, LossyFileIsReportedAndLeftAsItWas) {
  const char* const one_line = "\r\n\r\n   1 lines in a.prg ";
  const char* const two_lines = "\r\n\r\n   2 lines in a.prg ";
  const LossyCase cases[] = {
      {"endif\rreturn\r\n", one_line, "a.prg:1: carriage return without line feed\n"},
      {"a\r\nb\r\r\rc\r\n", two_lines, "a.prg:2: carriage return without line feed\n"},
      {"a\r\nb\r", two_lines, "a.prg:2: carriage return without line feed\n"},
      {"a\r\nb\r\x1a", two_lines, "a.prg:2: carriage return without line feed\n"},
      {std::string("a\r\nb\0\r\n", 7), two_lines, "a.prg:2: zero byte\n"},
      {"a\r\nb\r\n\x1a\r\n\r\n\x1ax", two_lines, "a.prg:5: text after Ctrl-Z\n"},
  };
  for (const LossyCase& c : cases) {
    SCOPED_TRACE(c.standard_error);
    ScratchDir dir;
    write_file(dir.file("a.prg"), c.content);
    int status =
        shell("cd '" + dir.path() + "' && '" + marqueth_binary() + "' a.prg >out.txt 2>err.txt");
    EXPECT_NE(status, 0);
    EXPECT_EQ(read_file(dir.file("err.txt")), c.standard_error);
    EXPECT_EQ(read_file(dir.file("out.txt")),
              BANNER_AND_NOTICE + c.summary + NO_BLOCK_ROWS + "Cannot format without loss !\r\n");
    EXPECT_EQ(read_file(dir.file("a.prg")), c.content);
    EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  }
}

TEST(InputSafety, LossyFileExitsWithStatusOne) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), "a\rb\r\n");
  RunResult result = run_marqueth(dir.path(), {"a.prg"});
  EXPECT_EQ(result.exit_status, 1);
}

// The usual line ends and end marks lose nothing: CR LF, runs of CRs before
// a LF, and after the first Ctrl-Z only more of them, zero bytes and line
// ends.
TEST(InputSafety, UsualEndsAndEndMarksAreFormatted) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), std::string("if a\r\r\nx\r\nendif\r\n\x1a\0\r\n\x1a\x1a", 23));
  RunResult result = run_marqueth(dir.path(), {"a.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\n   x\r\nendif\r\n");
}

}  // namespace
}  // namespace marqueth_test
