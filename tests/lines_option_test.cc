// --lines=FROM:TO through the real binary: only the lines of the ranges
// take their formatted text, worked out from the whole file, and every
// other byte stays: the other lines, every line's own line end, and what
// follows a Ctrl-Z. In place, with --check and --diff, and through "-".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

// Nine lines, a DO WHILE and a TEXT block inside an IF, the last one
// misplaced.
const std::string SOURCE =
    "if a\nx = 1\ndo while t\nskip\nenddo\ntext\n  keep  \nendtext\n  endif\n";

TEST(LinesOption, OnlyTheLinesOfTheRangesChange) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{"--lines=1:1"}, SOURCE},
      {{"--lines=2:2"},
       "if a\n   x = 1\ndo while t\nskip\nenddo\ntext\n  keep  \nendtext\n  endif\n"},
      {{"--lines=4:4"},
       "if a\nx = 1\ndo while t\n      skip\nenddo\ntext\n  keep  \nendtext\n  endif\n"},
      {{"--lines=9:9"}, "if a\nx = 1\ndo while t\nskip\nenddo\ntext\n  keep  \nendtext\nendif\n"},
      {{"--lines=7:7"}, SOURCE},
      {{"--lines=6:8"},
       "if a\nx = 1\ndo while t\nskip\nenddo\n   text\n  keep  \n   endtext\n  endif\n"},
      {{"--lines=4:5", "--lines=2:2"},
       "if a\n   x = 1\ndo while t\n      skip\n   enddo\ntext\n  keep  \nendtext\n  endif\n"},
      {{"--lines=1:1000"},
       "if a\n   x = 1\n   do while t\n      skip\n   enddo\n   text\n  keep  \n   "
       "endtext\nendif\n"},
      {{"--lines=4:4", "-C"},
       "if a\nx = 1\ndo while t\n      SKIP\nenddo\ntext\n  keep  \nendtext\n  endif\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    ScratchDir dir;
    write_file(dir.file("a.prg"), SOURCE);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), {"--quiet", "a.prg"});
    RunResult result = run_marqueth(dir.path(), arguments);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(read_file(dir.file("a.prg")), c.expected);
    // The filter gives the same text.
    std::vector<std::string> filter = c.arguments;
    filter.insert(filter.begin(), "-");
    EXPECT_EQ(run_marqueth_on_input(dir.path(), filter, SOURCE).standard_output, c.expected);
  }
}

// The lines outside the ranges keep their bytes, line ends included, and
// the lines inside keep their own line ends; so does the end after Ctrl-Z.
TEST(LinesOption, LineEndsAndWhatFollowsCtrlZStay) {
  ScratchDir dir;
  const std::string source = "if a\r\nx\ny\r\r\nz\r\nendif\n\x1a\r\n\x1a";
  write_file(dir.file("a.prg"), source);
  RunResult result = run_marqueth(dir.path(), {"a.prg", "--lines=3:4", "--quiet"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\nx\n   y\r\r\n   z\r\nendif\n\x1a\r\n\x1a");
  write_file(dir.file("b.prg"), "if a\r\nx\r\nendif");
  run_marqueth(dir.path(), {"b.prg", "--lines=3:3", "--eol=lf", "--quiet"});
  EXPECT_EQ(read_file(dir.file("b.prg")), "if a\r\nx\r\nendif");
}

TEST(LinesOption, CheckAndDiffLookAtTheRangesOnly) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE);
  RunResult outside = run_marqueth(dir.path(), {"--check", "a.prg", "--lines=1:1"});
  EXPECT_EQ(outside.exit_status, 0);
  EXPECT_EQ(outside.standard_output, "");
  RunResult inside = run_marqueth(dir.path(), {"--check", "a.prg", "--lines=3:4"});
  EXPECT_EQ(inside.exit_status, 1);
  EXPECT_EQ(inside.standard_output, "a.prg\n");
  RunResult diff = run_marqueth(dir.path(), {"--diff", "a.prg", "--lines=4:4"});
  EXPECT_EQ(diff.exit_status, 0);
  EXPECT_NE(diff.standard_output.find("\n-skip\n+      skip\n"), std::string::npos)
      << diff.standard_output;
  EXPECT_EQ(diff.standard_output.find("x = 1\n+"), std::string::npos) << diff.standard_output;
  EXPECT_EQ(read_file(dir.file("a.prg")), SOURCE);
}

TEST(LinesOption, TheHarbourDialectWorksOutTheLevelFromTheWholeFile) {
  ScratchDir dir;
  write_file(dir.file("a.prg"),
             "function f\nif a\nfor i := 1 to 2\n? i\nnext\nendif\nreturn nil\n");
  RunResult result =
      run_marqueth(dir.path(), {"--dialect=harbour", "--lines=4:4", "a.prg", "--quiet"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")),
            "function f\nif a\nfor i := 1 to 2\n         ? i\nnext\nendif\nreturn nil\n");
}

TEST(LinesOption, BadRangesAreOptionErrorsAndLineSwitchesAreSaidToDoNothing) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE);
  for (const char* bad : {"--lines=0:3", "--lines=5:2", "--lines=3", "--lines", "--lines=:4"}) {
    SCOPED_TRACE(bad);
    RunResult result = run_marqueth(dir.path(), {"a.prg", bad});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_error,
              std::string("Bad value in option ") + bad + " !\nTry marqueth --help\n");
  }
  EXPECT_EQ(read_file(dir.file("a.prg")), SOURCE);
  RunResult result = run_marqueth(dir.path(), {"a.prg", "--lines=2:2", "-b", "+B", "--quiet"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error,
            "marqueth: -b has no effect with --lines\nmarqueth: +B has no effect with --lines\n");
  EXPECT_EQ(read_file(dir.file("a.prg")),
            "if a\n   x = 1\ndo while t\nskip\nenddo\ntext\n  keep  \nendtext\n  endif\n");
}

}  // namespace
}  // namespace marqueth_test
