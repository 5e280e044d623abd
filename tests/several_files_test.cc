// Several files on one command line, and how the classic form keeps its
// meaning beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "child_process.h"
#include "user_runs.h"

namespace marqueth_test {
namespace {

// Runs the built program on several files in scratch directories and compares the exit status,
// both output streams and the bytes left on disk. The tests share two small sources and their
// formatted texts; each source differs from its result, so a file that was skipped and one that
// was rewritten cannot be confused. Formatting replaces files in place, so the tests write their
// sources anew before running. The failure tests put the bad file ahead of a good one, to show
// whether the run goes on or stops there.
const char* const SOURCE_A = "if a\r\n  x = 1\r\nendif\r\n";
const char* const FORMATTED_A = "if a\r\n   x = 1\r\nendif\r\n";
const char* const FORMATTED_A_UPPER = "IF A\r\n   X = 1\r\nENDIF\r\n";
const char* const SOURCE_B = "do while b\r\nskip\r\nenddo\r\n";
const char* const FORMATTED_B = "do while b\r\n   skip\r\nenddo\r\n";

// Each file of a run on several gives what a run on it alone gives: the
// same file and the same standard output, one after another.
TEST(SeveralFiles, EachFileIsFormattedAsARunOnItAlone) {
  ScratchDir together;
  ScratchDir alone;
  // Two directories with the same content: in a single one, the runs on one file would read text
  // that the run on both had already formatted.
  for (const ScratchDir* dir : {&together, &alone}) {
    write_file(dir->file("a.prg"), SOURCE_A);
    write_file(dir->file("b.prg"), SOURCE_B);
  }
  RunResult both = run_marqueth(together.path(), {"a.prg", "b.prg", "-l", "+B"});
  RunResult first = run_marqueth(alone.path(), {"a.prg", "-l", "+B"});
  RunResult second = run_marqueth(alone.path(), {"b.prg", "-l", "+B"});
  EXPECT_EQ(both.exit_status, 0);
  // Plain concatenation leaves no room for a separator, heading or total that only a run on
  // several files would print.
  EXPECT_EQ(both.standard_output, first.standard_output + second.standard_output);
  EXPECT_NE(both.standard_output.find(" lines in b.prg "), std::string::npos);
  EXPECT_EQ(read_file(together.file("a.prg")), read_file(alone.file("a.prg")));
  EXPECT_EQ(read_file(together.file("b.prg")), read_file(alone.file("b.prg")));
  // With these switches the loop gets an empty line before and after it, which FORMATTED_B lacks,
  // so this also shows that they reached the second file.
  EXPECT_EQ(read_file(together.file("b.prg")), "\r\ndo while b\r\n   skip\r\nenddo\r\n\r\n");
  EXPECT_FALSE(file_exists(together.file("indent.xxx")));
}

TEST(SeveralFiles, AFailureDoesNotStopTheOthersAndTheStatusIsOne) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE_A);
  write_file(dir.file("b.prg"), SOURCE_B);
  RunResult result = run_marqueth(dir.path(), {"a.prg", "missing.prg", "b.prg"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED_A);
  EXPECT_EQ(read_file(dir.file("b.prg")), FORMATTED_B);
  // The error number ends its line and standard error says which file it was.
  size_t failure = result.standard_output.find("Cannot open file !\r\n2\r\n");
  // The two comparisons below use this position, so the test ends here if the message is absent.
  ASSERT_NE(failure, std::string::npos);
  EXPECT_EQ(result.standard_error, "missing.prg: Cannot open file ! 2\n");
  EXPECT_LT(result.standard_output.find(" lines in a.prg "), failure);
  EXPECT_GT(result.standard_output.find(" lines in b.prg "), failure);
}

TEST(SeveralFiles, AFileThatCannotBeFormattedWithoutLossIsLeftAndTheRestAreDone) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE_A);
  write_file(dir.file("lossy.prg"), "if a\rx\r\n");
  write_file(dir.file("b.prg"), SOURCE_B);
  RunResult result = run_marqueth(dir.path(), {"--quiet", "a.prg", "lossy.prg", "b.prg"});
  // The good files before and after do not bring the status back to 0.
  EXPECT_EQ(result.exit_status, 4);
  // --quiet drops the line counts of the two good files but not the error message.
  EXPECT_EQ(result.standard_output, "Cannot format without loss !\r\n");
  EXPECT_EQ(result.standard_error, "lossy.prg:1: carriage return without line feed\n");
  EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED_A);
  EXPECT_EQ(read_file(dir.file("lossy.prg")), "if a\rx\r\n");
  EXPECT_EQ(read_file(dir.file("b.prg")), FORMATTED_B);
}

TEST(SeveralFiles, WhichArgumentsAreFilesAndWhichSwitches) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string expected_a;
    std::string expected_b;
  };
  // -C shows as upper case, so the expected texts tell whether it was applied. In the last case
  // five -x come first and -C is the sixth, so a.prg is indented but stays in lower case; b.prg is
  // not named and keeps its source.
  const Case cases[] = {
      {"switches after all the files apply to each",
       {"a.prg", "b.prg", "-C"},
       FORMATTED_A_UPPER,
       "DO WHILE B\r\n   SKIP\r\nENDDO\r\n"},
      {"switches between the files too",
       {"a.prg", "-C", "b.prg"},
       FORMATTED_A_UPPER,
       "DO WHILE B\r\n   SKIP\r\nENDDO\r\n"},
      {"a switch given first is the file name: nothing else is touched",
       {"-C", "a.prg", "b.prg"},
       SOURCE_A,
       SOURCE_B},
      {"the sixth switch argument is ignored",
       {"a.prg", "-x", "-x", "-x", "-x", "-x", "-C"},
       FORMATTED_A,
       SOURCE_B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    write_file(dir.file("a.prg"), SOURCE_A);
    write_file(dir.file("b.prg"), SOURCE_B);
    run_marqueth(dir.path(), c.arguments);
    EXPECT_EQ(read_file(dir.file("a.prg")), c.expected_a);
    EXPECT_EQ(read_file(dir.file("b.prg")), c.expected_b);
  }
}

// A user who may not write ../ro/a.prg: its formatted text is kept under a
// name of its own, named on standard error, which the run on b.prg, making
// "indent.xxx" anew, leaves alone.
TEST(SeveralFiles, TextKeptAfterAFailedReplaceOutlivesTheNextFile) {
  if (!can_run_as_other_user()) GTEST_SKIP() << OTHER_USER_NEEDS;
  ScratchDir scratch;
  // Root owns this directory with mode 0755: the test user can read a.prg but cannot replace it.
  std::string ro = owned_directory(scratch, "ro", 0, 0, 0755);
  std::string work = owned_directory(scratch, "work", TEST_USER, TEST_GROUP, 0755);
  // owned_directory returns an empty string on failure, and the paths below would then point at
  // the root of the file system.
  ASSERT_FALSE(ro.empty() || work.empty());
  write_file(ro + "/a.prg", SOURCE_A);
  write_file(work + "/b.prg", SOURCE_B);
  ASSERT_EQ(chown((work + "/b.prg").c_str(), TEST_USER, TEST_GROUP), 0);
  RunResult result = run_marqueth_as(TEST_USER, TEST_GROUP, "", work, {"../ro/a.prg", "b.prg"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.standard_output.find("Cannot replace file !\r\n13\r\n"), std::string::npos)
      << result.standard_output;
  // The matches are iterators into result.standard_error, so that string must stay unchanged while
  // kept is used.
  std::smatch kept;
  // regex_match has to cover the whole text, so any further line on standard error fails the test.
  // Group 1 is the generated name.
  ASSERT_TRUE(std::regex_match(result.standard_error, kept,
                               std::regex("\\.\\./ro/a\\.prg: Cannot replace file ! 13\n"
                                          "\\.\\./ro/a\\.prg: the formatted text is kept in "
                                          "(indent-[A-Za-z0-9]{6}\\.xxx)\n")))
      << result.standard_error;
  EXPECT_EQ(read_file(work + "/" + kept[1].str()), FORMATTED_A);
  EXPECT_EQ(read_file(ro + "/a.prg"), SOURCE_A);
  EXPECT_EQ(read_file(work + "/b.prg"), FORMATTED_B);
  // No "indent.xxx" remains beside b.prg and the kept text.
  EXPECT_EQ(listing(work), "b.prg " + kept[1].str() + " ");
}

// Where the kept text cannot have a name of its own (its rename fails), it
// stays in "indent.xxx" and no further file is formatted.
TEST(SeveralFiles, TextThatCannotBeSetAsideStopsTheRun) {
  if (!strace_available() || shell("command -v chattr >/dev/null") != 0) {
    GTEST_SKIP() << "needs strace and chattr";
  }
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE_A);
  write_file(dir.file("b.prg"), SOURCE_B);
  if (shell("chattr +i '" + dir.file("a.prg") + "' 2>/dev/null") != 0) {
    GTEST_SKIP() << "cannot make a file immutable here";
  }
  // The first rename is the replace of a.prg, the second the setting aside.
  RunResult result = run_program(
      dir.path(), {"strace", "-f", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0",
                   "-e", "trace=rename", "-e", "inject=rename:error=EIO:when=2", marqueth_binary(),
                   "a.prg", "b.prg"});
  // Cleared before the checks, as an immutable file cannot be deleted and would outlast the
  // scratch directory.
  shell("chattr -i '" + dir.file("a.prg") + "'");
  EXPECT_EQ(result.exit_status, 1);
  // Error 1 is EPERM, from the immutable a.prg; "Input/output error" is the EIO injected into the
  // second rename.
  EXPECT_EQ(result.standard_error,
            "a.prg: Cannot replace file ! 1\n"
            "a.prg: the formatted text is kept in indent.xxx (it could not have a name of its "
            "own: Input/output error); no further file is formatted\n");
  EXPECT_EQ(read_file(dir.file("indent.xxx")), FORMATTED_A);
  EXPECT_EQ(read_file(dir.file("b.prg")), SOURCE_B);
  EXPECT_EQ(listing(dir.path()), "a.prg b.prg indent.xxx ");
}

// The README's command for a whole tree, as written there.
TEST(SeveralFiles, FindExecFormatsAWholeTree) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("src").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("src/reports").c_str(), 0755), 0);
  write_file(dir.file("src/a.prg"), SOURCE_A);
  write_file(dir.file("src/reports/b.prg"), SOURCE_B);
  write_file(dir.file("src/notes.txt"), "  left alone\r\n");
  // The build directory comes first, so that the bare name marqueth finds the built program; the
  // rest of PATH still supplies find.
  std::string path = std::string(MARQUETH_BUILD_DIR) + ":" + getenv("PATH");
  int status = shell("cd '" + dir.path() + "' && PATH='" + path +
                     "' find . -name '*.prg' -exec marqueth --quiet {} +");
  // With "{} +" find itself exits nonzero if a marqueth run does, so 0 covers both files.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file(dir.file("src/a.prg")), FORMATTED_A);
  EXPECT_EQ(read_file(dir.file("src/reports/b.prg")), FORMATTED_B);
  EXPECT_EQ(read_file(dir.file("src/notes.txt")), "  left alone\r\n");
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

}  // namespace
}  // namespace marqueth_test
