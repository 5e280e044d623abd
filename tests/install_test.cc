// The installed tree: the program in bin and its manual page in
// share/man/man1, under a prefix of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

TEST(Install, InstalledProgramFormatsAFileAndItsManualPageIsInPlace) {
  if (shell("command -v cmake >/dev/null 2>&1") != 0) GTEST_SKIP() << "cmake is not on PATH";
  // cmake --install writes its manifest into the build directory.
  if (access(MARQUETH_BUILD_DIR, W_OK) != 0) {
    GTEST_SKIP() << "the build directory " MARQUETH_BUILD_DIR " is not writable";
  }
  ScratchDir prefix;
  ASSERT_EQ(
      shell("cmake --install '" MARQUETH_BUILD_DIR "' --prefix '" + prefix.path() + "' >/dev/null"),
      0);
  EXPECT_TRUE(file_exists(prefix.file("share/man/man1/marqueth.1")));
  ScratchDir work;
  write_file(work.file("a.prg"), "do while t\r\nskip\r\nenddo\r\n");
  RunResult result = run_program(work.path(), {prefix.file("bin/marqueth"), "a.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(work.file("a.prg")), "do while t\r\n   skip\r\nenddo\r\n");
  EXPECT_FALSE(file_exists(work.file("indent.xxx")));
  // --diff finds its helper beside the installed program.
  write_file(work.file("b.prg"), "if a\nx\nendif\n");
  RunResult diff =
      run_program(work.path(), {prefix.file("bin/marqueth"), "--diff", "--eol=lf", "b.prg"});
  EXPECT_EQ(diff.exit_status, 0);
  EXPECT_NE(diff.standard_output.find("\n-x\n+   x\n"), std::string::npos) << diff.standard_error;
}

}  // namespace
}  // namespace marqueth_test
