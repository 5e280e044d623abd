// The exit status of each way of running, through the real binary: the
// classic form keeps 0 and 1; a run with a long option or "-" tells a file
// that would change (1, with --check), an option error (2), block errors
// (3) and a file that could not be formatted (4) apart, the highest
// standing where files end differently.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

// good.prg is formatted; bad.prg is not; open.prg is formatted but for its
// DO WHILE never closed; lossy.prg cannot be read without loss.
struct Files {
  ScratchDir dir;
  Files() {
    write_file(dir.file("good.prg"), "if a\r\n   x\r\nendif\r\n");
    write_file(dir.file("bad.prg"), "if a\r\nx\r\nendif\r\n");
    write_file(dir.file("open.prg"), "do while t\r\n   skip\r\n");
    write_file(dir.file("lossy.prg"), "if a\rx\r\n");
    mkdir(dir.file("folder").c_str(), 0755);
  }
};

TEST(ExitStatus, EachWayOfRunningTellsWhatHappened) {
  struct Case {
    std::vector<std::string> arguments;
    int expected;
  };
  const Case cases[] = {
      // The classic form.
      {{"open.prg"}, 0},
      {{"missing.prg"}, 1},
      {{"lossy.prg"}, 1},
      {{"good.prg", "missing.prg", "open.prg"}, 1},
      // --check.
      {{"--check", "good.prg"}, 0},
      {{"--check", "bad.prg"}, 1},
      {{"--check", "open.prg"}, 3},
      {{"--check", "bad.prg", "open.prg"}, 3},
      {{"--check", "missing.prg"}, 4},
      {{"--check", "folder"}, 4},
      {{"--check", "lossy.prg"}, 4},
      {{"--check", "bad.prg", "open.prg", "lossy.prg", "good.prg"}, 4},
      // --diff: a difference is no failure.
      {{"--diff", "bad.prg"}, 0},
      {{"--diff", "open.prg"}, 3},
      {{"--diff", "lossy.prg"}, 4},
      // In place with a long option.
      {{"--quiet", "good.prg"}, 0},
      {{"--quiet", "open.prg"}, 3},
      {{"--quiet", "good.prg", "lossy.prg"}, 4},
      {{"--dialect=harbour", "missing.prg"}, 4},
      // Option errors, and no file with a long option.
      {{"--bogus", "good.prg"}, 2},
      {{"--check"}, 2},
      {{"--quiet"}, 2},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    Files files;
    RunResult result = run_marqueth(files.dir.path(), c.arguments);
    EXPECT_EQ(result.exit_status, c.expected) << result.standard_error;
  }
}

TEST(ExitStatus, TheFilterTellsBlockErrorsAndTextItCannotFormat) {
  struct Case {
    const char* input;
    int expected;
  };
  const Case cases[] = {
      {"if a\r\nx\r\nendif\r\n", 0},
      {"do while t\r\nskip\r\n", 3},
      {"if a\rx\r\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ScratchDir dir;
    EXPECT_EQ(run_marqueth_on_input(dir.path(), {"-"}, c.input).exit_status, c.expected);
    EXPECT_EQ(run_marqueth_on_input(dir.path(), {"--check", "-"}, c.input).exit_status,
              c.expected == 0 ? 1 : c.expected);
  }
}

// The classic form still says nothing by its status about block errors,
// and its output is as it always was.
TEST(ExitStatus, TheClassicFormKeepsItsStatusAndOutput) {
  Files files;
  RunResult missing = run_marqueth(files.dir.path(), {"missing.prg"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.standard_output, "Cannot open file !\r\n2");
  RunResult open = run_marqueth(files.dir.path(), {"open.prg"});
  EXPECT_EQ(open.exit_status, 0);
  EXPECT_EQ(open.standard_error, "open.prg:1: DO WHILE never closed\n");
}

}  // namespace
}  // namespace marqueth_test
