// The installed tree, under a prefix of the test's own: the program and
// git-marqueth in bin, the manual page compressed in share/man/man1, and the
// changelog and copyright in share/doc/marqueth.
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
  EXPECT_EQ(shell("gzip -dc '" + prefix.file("share/man/man1/marqueth.1.gz") +
                  "' | cmp -s - '" MARQUETH_SOURCE_DIR "/doc/marqueth.1'"),
            0);
  EXPECT_EQ(shell("gzip -t '" + prefix.file("share/doc/marqueth/changelog.gz") + "'"), 0);
  EXPECT_NE(read_file(prefix.file("share/doc/marqueth/copyright")).find("License: Expat"),
            std::string::npos);
  EXPECT_TRUE(file_exists(prefix.file("bin/git-marqueth")));
  EXPECT_FALSE(file_exists(prefix.file("bin/marqueth-diff")));  // no helper program
  ScratchDir work;
  write_file(work.file("a.prg"), "do while t\r\nskip\r\nenddo\r\n");
  RunResult result = run_program(work.path(), {prefix.file("bin/marqueth"), "a.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(work.file("a.prg")), "do while t\r\n   skip\r\nenddo\r\n");
  EXPECT_FALSE(file_exists(work.file("indent.xxx")));
  // --diff works from the installed tree.
  write_file(work.file("b.prg"), "if a\nx\nendif\n");
  RunResult diff =
      run_program(work.path(), {prefix.file("bin/marqueth"), "--diff", "--eol=lf", "b.prg"});
  EXPECT_EQ(diff.exit_status, 0);
  EXPECT_NE(diff.standard_output.find("\n-x\n+   x\n"), std::string::npos) << diff.standard_error;
}

// Start-up is most of a run on a small file, and loading the shared C++
// runtime doubles it: the program needs none (nothing in it allocates with
// new or uses the library's strings or containers).
TEST(Install, ProgramLoadsNoCxxRuntime) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime brings the C++ runtime with it";
#endif
  if (shell("command -v readelf >/dev/null 2>&1") != 0) GTEST_SKIP() << "readelf is not on PATH";
  ScratchDir scratch;
  ASSERT_EQ(
      shell("readelf -d '" MARQUETH_BUILD_DIR "/marqueth' >'" + scratch.file("dynamic") + "' 2>&1"),
      0);
  std::string dynamic = read_file(scratch.file("dynamic"));
  EXPECT_NE(dynamic.find("libc.so"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("libstdc++"), std::string::npos) << dynamic;
}

// Configuring alone (nothing is built): without GoogleTest and without
// libeditorconfig the program is still configured, with a warning that names
// the Debian package and what is lost; MARQUETH_WITH_EDITORCONFIG=ON stops
// where the library is missing.
TEST(Install, AMissingTestFrameworkOrEditorconfigIsAWarningUnlessRequired) {
  if (shell("command -v cmake >/dev/null 2>&1") != 0) GTEST_SKIP() << "cmake is not on PATH";
  ScratchDir scratch;
  std::string configure = "cmake -S '" MARQUETH_SOURCE_DIR "' -G '" MARQUETH_CMAKE_GENERATOR
                          "' -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON "
                          "-DCMAKE_DISABLE_FIND_PACKAGE_EditorConfig=ON -B '" +
                          scratch.path();
  ASSERT_EQ(shell(configure + "/auto' >'" + scratch.file("auto.log") + "' 2>&1"), 0)
      << read_file(scratch.file("auto.log"));
  std::string log = read_file(scratch.file("auto.log"));
  EXPECT_NE(log.find("no GoogleTest (Debian: apt-get install libgtest-dev)"), std::string::npos)
      << log;
  EXPECT_NE(log.find("no libeditorconfig (Debian: apt-get install libeditorconfig-dev)"),
            std::string::npos)
      << log;
  EXPECT_TRUE(file_exists(scratch.file("auto/CMakeCache.txt")));
  EXPECT_NE(shell(configure + "/required' -DMARQUETH_WITH_EDITORCONFIG=ON >'" +
                  scratch.file("required.log") + "' 2>&1"),
            0);
  EXPECT_NE(read_file(scratch.file("required.log"))
                .find("libeditorconfig was required (MARQUETH_WITH_EDITORCONFIG=ON)"),
            std::string::npos)
      << read_file(scratch.file("required.log"));
}

}  // namespace
}  // namespace marqueth_test
