// Several files on one command line, and how the classic form keeps its
// meaning beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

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
  for (const ScratchDir* dir : {&together, &alone}) {
    write_file(dir->file("a.prg"), SOURCE_A);
    write_file(dir->file("b.prg"), SOURCE_B);
  }
  RunResult both = run_marqueth(together.path(), {"a.prg", "b.prg", "-l", "+B"});
  RunResult first = run_marqueth(alone.path(), {"a.prg", "-l", "+B"});
  RunResult second = run_marqueth(alone.path(), {"b.prg", "-l", "+B"});
  EXPECT_EQ(both.exit_status, 0);
  EXPECT_EQ(both.standard_output, first.standard_output + second.standard_output);
  EXPECT_NE(both.standard_output.find(" lines in b.prg "), std::string::npos);
  EXPECT_EQ(read_file(together.file("a.prg")), read_file(alone.file("a.prg")));
  EXPECT_EQ(read_file(together.file("b.prg")), read_file(alone.file("b.prg")));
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
  EXPECT_EQ(result.exit_status, 4);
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

// The README's command for a whole tree, as written there.
TEST(SeveralFiles, FindExecFormatsAWholeTree) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("src").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("src/reports").c_str(), 0755), 0);
  write_file(dir.file("src/a.prg"), SOURCE_A);
  write_file(dir.file("src/reports/b.prg"), SOURCE_B);
  write_file(dir.file("src/notes.txt"), "  left alone\r\n");
  std::string path = std::string(MARQUETH_BUILD_DIR) + ":" + getenv("PATH");
  int status = shell("cd '" + dir.path() + "' && PATH='" + path +
                     "' find . -name '*.prg' -exec marqueth --quiet {} +");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file(dir.file("src/a.prg")), FORMATTED_A);
  EXPECT_EQ(read_file(dir.file("src/reports/b.prg")), FORMATTED_B);
  EXPECT_EQ(read_file(dir.file("src/notes.txt")), "  left alone\r\n");
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

}  // namespace
}  // namespace marqueth_test
