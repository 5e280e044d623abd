// What the process meets before any file: standard streams that are closed
// and a limit on the size of the files it may write.
#include <gtest/gtest.h>

#include <string>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

const std::string SOURCE = "if a\r\n x = 1\r\nendif\r\n";
const std::string FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

// A shell line that runs marqueth (the shell's $0) with `tail` after it.
RunResult run_in_shell(const std::string& directory, const std::string& tail) {
  return run_program(directory, {"sh", "-c", "exec \"$0\" " + tail, marqueth_binary()});
}

TEST(Process, ClosedStandardStreamsNeverReceiveTheFilesOfTheRun) {
  const char* const closings[] = {"<&- >&-", "<&- >&- 2>&-", ">&-", "<&-", "2>&-"};
  for (const char* closing : closings) {
    SCOPED_TRACE(closing);
    ScratchDir dir;
    write_file(dir.file("p.prg"), SOURCE);
    RunResult result = run_in_shell(dir.path(), std::string("p.prg -s ") + closing);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("p.prg")), FORMATTED);
    EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  }
}

TEST(Process, FileSizeLimitIsAFailedWriteAndLeavesNothingBehind) {
  ScratchDir dir;
  // 40 KiB of text under a limit of 4 KiB.
  const std::string source = repeat("  x = 1 && a line of some length\r\n", 1200);
  write_file(dir.file("big.prg"), source);
  RunResult result = run_in_shell(dir.path(), "big.prg");
  ASSERT_EQ(result.exit_status, 0) << "the run without a limit failed";
  write_file(dir.file("big.prg"), source);

  result = run_program(dir.path(),
                       {"sh", "-c", "ulimit -f 4 && exec \"$0\" big.prg", marqueth_binary()});
  EXPECT_EQ(result.signal_number, 0) << "the limit's signal ended the run";
  EXPECT_EQ(result.exit_status, 1);
  const std::string tail = "Cannot write temp file !\r\n27";
  ASSERT_GE(result.standard_output.size(), tail.size());
  EXPECT_EQ(result.standard_output.substr(result.standard_output.size() - tail.size()), tail);
  EXPECT_EQ(read_file(dir.file("big.prg")), source);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

}  // namespace
}  // namespace marqueth_test
