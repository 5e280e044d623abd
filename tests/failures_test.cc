// Runs that meet real faults: a full disk, a source that cannot be
// replaced, a source that cannot be read, a source on another file system,
// a source that is the temporary file itself, a reader of standard output
// that goes away, and inputs beyond the old 16-bit and 253-byte limits.
// Where the machine cannot provide a fault the test skips itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "binary_runner.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

const char* const SAMPLE_SOURCE = "  if a\r\nx = 1\r\n    endif\r\n";
const char* const SAMPLE_FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

// The text stops where the disk is full, inside its one IF block: neither
// the counts of that part nor block problems of it are shown, only the
// failure.
TEST(TempFile, FullDiskReportsWriteErrorAndLeavesSourceUntouched) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("full").c_str(), 0755), 0);
  TmpfsMount mount(dir.file("full"), "64k");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  // Far more than the file system and the run's buffers hold, so that the
  // run stops before its end.
  const std::string source =
      "if a\r\n" + repeat("   x = 1 && a line of some length to fill the disk\r\n", 200000) +
      "endif\r\n";
  write_file(dir.file("big.prg"), source);
  RunResult result = run_marqueth(dir.file("full"), {dir.file("big.prg")});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.standard_output,
            BANNER + WORKING_NOTICE + "\r\n\r\nCannot write temp file !\r\n28");
  EXPECT_EQ(result.standard_error, "");
  EXPECT_EQ(read_file(dir.file("big.prg")), source);
  EXPECT_EQ(listing(dir.file("full")), "");
}

TEST(Replace, ImmutableSourceKeepsFormattedTextInTempFile) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SAMPLE_SOURCE);
  if (shell("chattr +i '" + dir.file("a.prg") + "' 2>/dev/null") != 0) {
    GTEST_SKIP() << "cannot make a file immutable here (chattr +i needs root and "
                    "a file system that supports it)";
  }
  RunResult result = run_marqueth(dir.path(), {"a.prg"});
  shell("chattr -i '" + dir.file("a.prg") + "'");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.standard_output, BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " +
                                        ONE_IF_ROWS + "Cannot replace file !\r\n1");
  EXPECT_EQ(read_file(dir.file("a.prg")), SAMPLE_SOURCE);
  EXPECT_EQ(read_file(dir.file("indent.xxx")), SAMPLE_FORMATTED);
  EXPECT_EQ(listing(dir.path()), "a.prg indent.xxx ");
}

TEST(ReadError, DirectoryAsSourceReportsReadErrorAndRemovesTempFile) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("folder.prg").c_str(), 0755), 0);
  RunResult result = run_marqueth(dir.path(), {"folder.prg"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.standard_output, BANNER + WORKING_NOTICE + "\r\n\r\n   0 lines in folder.prg " +
                                        NO_BLOCK_ROWS + "Cannot read file !\r\n21");
  EXPECT_EQ(listing(dir.path()), "folder.prg ");
  EXPECT_EQ(listing(dir.file("folder.prg")), "");
}

TEST(Replace, SourceOnAnotherFileSystemIsFormattedAndLeavesNothingBehind) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("elsewhere").c_str(), 0755), 0);
  TmpfsMount mount(dir.file("elsewhere"), "1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::string names[] = {"elsewhere/a.prg", dir.file("elsewhere/a.prg")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    write_file(dir.file("elsewhere/a.prg"), SAMPLE_SOURCE);
    ASSERT_EQ(chmod(dir.file("elsewhere/a.prg").c_str(), 0640), 0);
    RunSetup setup;
    setup.directory = dir.path();
    setup.arguments = {name};
    setup.umask_value = 022;
    RunResult result = run_marqueth_with(setup);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output,
              BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in " + name + " " + ONE_IF_ROWS);
    EXPECT_EQ(read_file(dir.file("elsewhere/a.prg")), SAMPLE_FORMATTED);
    EXPECT_EQ(file_mode(dir.file("elsewhere/a.prg")), 0640);
    EXPECT_EQ(listing(dir.file("elsewhere")), "a.prg ");
    EXPECT_EQ(listing(dir.path()), "elsewhere ");
  }
}

TEST(TempFile, SourceThatIsTheTempFileIsRefusedUnderEveryName) {
  ScratchDir dir;
  write_file(dir.file("indent.xxx"), SAMPLE_SOURCE);
  ASSERT_EQ(link(dir.file("indent.xxx").c_str(), dir.file("hard.prg").c_str()), 0);
  ASSERT_EQ(symlink("indent.xxx", dir.file("soft.prg").c_str()), 0);
  std::string base = dir.path().substr(dir.path().rfind('/') + 1);
  const std::string names[] = {
      "indent.xxx", "./indent.xxx", dir.file("indent.xxx"), "../" + base + "/indent.xxx",
      "hard.prg",   "soft.prg"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    RunResult result = run_marqueth(dir.path(), {name, "-C"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, "Source file is the temp file !\r\n");
    EXPECT_EQ(read_file(dir.file("indent.xxx")), SAMPLE_SOURCE);
    EXPECT_EQ(listing(dir.path()), "hard.prg indent.xxx soft.prg ");
  }
}

TEST(Output, ReaderOfStandardOutputGoingAwayDoesNotStopTheRun) {
  ScratchDir dir;
  // Screen mode echoes every line: far more than a pipe holds, so the run
  // is still writing when the pipe's reading end is closed.
  const int pairs = 20000;
  write_file(dir.file("big.prg"), repeat("if a\r\nx = 1\r\nendif\r\n", pairs));
  RunSetup setup;
  setup.directory = dir.path();
  setup.arguments = {"big.prg", "-s", "-l"};
  setup.output_bytes_to_read = 1000;
  RunResult result = run_marqueth_with(setup);
  EXPECT_EQ(result.signal_number, 0);
  EXPECT_EQ(result.exit_status, 0);
  // Column 37 (counted from 0) for a name of 7 characters.
  const std::string start =
      BANNER + CLEAR_SCREEN + "\x1b[1;38Hbig.prg\r\n\r\n\r\n" + "   1 if a\r\n   2    x = 1\r\n";
  EXPECT_EQ(result.standard_output.substr(0, start.size()), start);
  EXPECT_EQ(result.standard_output.size(), 1000u);
  EXPECT_EQ(read_file(dir.file("big.prg")), repeat(SAMPLE_FORMATTED, pairs));
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(Limits, CountsBeyond32767AreReportedInFull) {
  ScratchDir dir;
  write_file(dir.file("many.prg"), repeat("IF A\r\nENDIF\r\n", 40000) + "DO WHILE B\r\n");
  RunResult result = run_marqueth(dir.path(), {"many.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output, BANNER + WORKING_NOTICE +
                                        "\r\n\r\n80001 lines in many.prg "
                                        "\r\n\r\n40000 IF's\r\n"
                                        "40000 ENDFIF's\r\n"
                                        "   1 DO WHILE's\r\n"
                                        "   0 ENDDO's\r\n"
                                        "Errors found in DO WHILE constructs !\r\n"
                                        "   0 DO CASE's\r\n"
                                        "   0 ENDCASE's\r\n");
  EXPECT_EQ(read_file(dir.file("many.prg")), repeat("IF A\r\nENDIF\r\n", 40000) + "DO WHILE B\r\n");
}

// A line of any length is read, classified and indented as one line.
TEST(Limits, HundredKilobyteLinesAreEachOneLine) {
  struct Case {
    const char* what;
    std::string input;
    std::string expected;
    std::string summary;  // after the banner and the notice
  };
  const std::string text(100 * 1024, 'x');
  const std::string blanks(100 * 1024, ' ');
  const Case cases[] = {
      {"long lines inside blocks",
       "do while t\r\n \t if " + text + "\r\n" + text + "\r\nendif\r\nenddo\r\n",
       "do while t\r\n   if " + text + "\r\n      " + text + "\r\n   endif\r\nenddo\r\n",
       "\r\n\r\n   5 lines in long.prg "
       "\r\n\r\n   1 IF's\r\n"
       "   1 ENDFIF's\r\n"
       "   1 DO WHILE's\r\n"
       "   1 ENDDO's\r\n"
       "   0 DO CASE's\r\n"
       "   0 ENDCASE's\r\n"},
      {"long leading blanks before the first word", blanks + "\tif a\r\nx\r\nendif",
       "if a\r\n   x\r\nendif", "\r\n\r\n   3 lines in long.prg " + ONE_IF_ROWS},
      {"long gap between DO and its second word", "do" + blanks + "while t\r\nx\r\nenddo\r\n",
       "do" + blanks + "while t\r\n   x\r\nenddo\r\n",
       "\r\n\r\n   3 lines in long.prg "
       "\r\n\r\n   0 IF's\r\n"
       "   0 ENDFIF's\r\n"
       "   1 DO WHILE's\r\n"
       "   1 ENDDO's\r\n"
       "   0 DO CASE's\r\n"
       "   0 ENDCASE's\r\n"},
      {"long first word is no keyword", "if" + text + "\r\nx\r\n", "if" + text + "\r\nx\r\n",
       "\r\n\r\n   2 lines in long.prg " + NO_BLOCK_ROWS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    write_file(dir.file("long.prg"), c.input);
    RunResult result = run_marqueth(dir.path(), {"long.prg"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, BANNER + WORKING_NOTICE + c.summary);
    EXPECT_TRUE(read_file(dir.file("long.prg")) == c.expected) << "the formatted text differs";
  }
}

}  // namespace
}  // namespace marqueth_test
