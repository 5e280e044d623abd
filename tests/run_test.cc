// Whole runs of the binary: the command line, the files left behind and
// the exact bytes on standard output.
#include <gtest/gtest.h>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

TEST(Run, NoFileNameWritesOnlyTheMessageAndCreatesNothing) {
  ScratchDir dir;
  RunResult result = run_marqueth(dir.path(), {});
  EXPECT_EQ(result.standard_output, "No filename entered !\r\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(Run, FormatsTheSourceInPlaceAndLeavesNoTempFile) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), "if a\r\n  x = 1\r\nendif\r\n");
  RunResult result = run_marqueth(dir.path(), {"a.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\n   x = 1\r\nendif\r\n");
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

}  // namespace
}  // namespace marqueth_test
