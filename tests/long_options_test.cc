// Long options: their errors, --help, --version, --quiet and --eol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_runner.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

// Starts the marqueth binary in a scratch directory and compares its exit status, its output and
// the bytes of the files it leaves. The table tests make a fresh directory for each row, write
// a.prg and run once; the quiet test makes three runs in one directory, where a later run reads
// what an earlier one wrote. This source has its body two columns in, where a default run writes
// three, so a file formatted by mistake differs from it.
const char* const SOURCE = "if a\r\n  x = 1\r\nendif\r\n";

// "--command-blocks=" with `count` pairs A0:W, A1:W ...
std::string many_pairs(int count) {
  std::string option = "--command-blocks=";
  // The comma goes before each pair but the first: many_pairs(2) gives --command-blocks=A0:W,A1:W.
  // A comma at the end is refused by itself, as the A:B, row below shows, and the 65-pair row
  // would then pass for the wrong reason.
  for (int i = 0; i < count; ++i) option += (i > 0 ? ",A" : "A") + std::to_string(i) + ":W";
  return option;
}

TEST(LongOptions, AWrongOneIsNamedAndNothingIsTouched) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The bad option stands before the file name in some rows and after it in others. Values that
  // are valid alone can clash: none and A:B are refused together in either order, and the message
  // names the later one. A2345678901234567 is a word of 17 characters, and B23456789012345 has 15
  // after the plus.
  const Case cases[] = {
      {{"a.prg", "--frobnicate"}, "Unknown option --frobnicate !\nTry marqueth --help\n"},
      {{"--chek", "a.prg", "-C"}, "Unknown option --chek !\nTry marqueth --help\n"},
      {{"a.prg", "--eol=cr"}, "Bad value in option --eol=cr !\nTry marqueth --help\n"},
      {{"a.prg", "--quiet=yes"}, "Bad value in option --quiet=yes !\nTry marqueth --help\n"},
      {{"a.prg", "--dialect=foo"}, "Bad value in option --dialect=foo !\nTry marqueth --help\n"},
      {{"--dialect=harbour", "a.prg", "--indent=0"},
       "Bad value in option --indent=0 !\nTry marqueth --help\n"},
      {{"a.prg", "--indent=none"}, "Bad value in option --indent=none !\nTry marqueth --help\n"},
      {{"--dialect=harbour", "a.prg", "--for-offset=0"},
       "Bad value in option --for-offset=0 !\nTry marqueth --help\n"},
      {{"a.prg", "--case-offset=none"},
       "Bad value in option --case-offset=none !\nTry marqueth --help\n"},
      {{"a.prg", "--body-offset=33"},
       "Bad value in option --body-offset=33 !\nTry marqueth --help\n"},
      {{"a.prg", "--minority-step=step"},
       "Bad value in option --minority-step=step !\nTry marqueth --help\n"},
      {{"a.prg", "--line-columns=kept"},
       "Bad value in option --line-columns=kept !\nTry marqueth --help\n"},
      {{"--assume-filename=", "-"},
       "Bad value in option --assume-filename= !\nTry marqueth --help\n"},
      {{"--assume-filename", "-"},
       "Bad value in option --assume-filename !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks="},
       "Bad value in option --command-blocks= !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=DEFINE"},
       "Bad value in option --command-blocks=DEFINE !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=BEGIN:SEQUENCE"},
       "Bad value in option --command-blocks=BEGIN:SEQUENCE !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=DEFINE:+"},
       "Bad value in option --command-blocks=DEFINE:+ !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=DEFINE:+IF"},
       "Bad value in option --command-blocks=DEFINE:+IF !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=A:+B23456789012345"},
       "Bad value in option --command-blocks=A:+B23456789012345 !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=A:B,"},
       "Bad value in option --command-blocks=A:B, !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=A:B", "--command-blocks=none"},
       "Bad value in option --command-blocks=none !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=none", "--command-blocks=A:B"},
       "Bad value in option --command-blocks=A:B !\nTry marqueth --help\n"},
      {{"a.prg", "--command-blocks=A2345678901234567:B"},
       "Bad value in option --command-blocks=A2345678901234567:B !\nTry marqueth --help\n"},
      {{"a.prg", many_pairs(65)},
       "Bad value in option " + many_pairs(65) + " !\nTry marqueth --help\n"},
  };
  for (const Case& c : cases) {
    // The rows have no description, so the expected message tells which one failed.
    SCOPED_TRACE(c.message);
    ScratchDir dir;
    write_file(dir.file("a.prg"), SOURCE);
    RunResult result = run_marqueth(dir.path(), c.arguments);
    // Status 2 is for a wrong command line; a source that cannot be opened gives 4, as the quiet
    // test expects.
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_error, c.message);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(read_file(dir.file("a.prg")), SOURCE);
    // A run that cannot replace its source leaves the formatted text in indent.xxx, so that file
    // must be absent when the options are refused.
    EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  }
}

TEST(LongOptions, HelpNamesEverySwitchAndOptionAndTouchesNothing) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE);
  // The file comes first, so the test also fails if a.prg is formatted before --help is seen.
  RunResult result = run_marqueth(dir.path(), {"a.prg", "--help"});
  EXPECT_EQ(result.exit_status, 0);
  // 34 is the length of the usage line with its line feed and must change with the text. compare()
  // cuts the range to what there is, so shorter output fails here and does not throw.
  EXPECT_EQ(result.standard_output.compare(0, 34, "Usage: marqueth FILE [SWITCH ...]\n"), 0);
  // The blanks around an entry are part of the search, so that --indent=N in the middle of a
  // sentence does not count. An entry that ends in a line feed must also end its line. The order
  // of the entries is not checked.
  for (const char* entry : {"  -s, -S  ",
                            "  -l, -L  ",
                            "  -C      ",
                            "  -c      ",
                            "  -b, -B  ",
                            "  +B, +b  ",
                            "  --check  ",
                            "  --diff  ",
                            "  --eol=crlf|lf|keep  ",
                            "  --quiet  ",
                            "  --help  ",
                            "  --version  ",
                            "  --dialect=dbase|harbour\n",
                            "  --indent=N  ",
                            "  --flat-routines  ",
                            "  --indent-style=tab|space\n",
                            "  --tab-width=N  ",
                            "  --line-columns=place|keep\n",
                            "  --body-offset=N|step\n",
                            "  --for-offset=N|step\n",
                            "  --case-offset=N|step\n",
                            "  --minority-step=N|none\n"}) {
    EXPECT_NE(result.standard_output.find(entry), std::string::npos) << entry;
  }
  EXPECT_EQ(result.standard_output.find('\r'), std::string::npos);
  EXPECT_EQ(read_file(dir.file("a.prg")), SOURCE);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(LongOptions, VersionPrintsTheVersion) {
  ScratchDir dir;
  RunResult result = run_marqueth(dir.path(), {"--version"});
  EXPECT_EQ(result.exit_status, 0);
  // Comparing the whole output also rules out a banner, and the run succeeds without a file name.
  EXPECT_EQ(result.standard_output, "marqueth 1.0\n");
}

TEST(LongOptions, QuietLeavesOutBannerAndSummaryButNotFailures) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE);
  RunResult quiet = run_marqueth(dir.path(), {"--quiet", "a.prg"});
  EXPECT_EQ(quiet.exit_status, 0);
  EXPECT_EQ(quiet.standard_output, "");
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\n   x = 1\r\nendif\r\n");
  // Here --quiet follows the file name. The message goes to standard output and ends in 2 with no
  // line end.
  RunResult failed = run_marqueth(dir.path(), {"missing.prg", "--quiet"});
  EXPECT_EQ(failed.exit_status, 4);
  EXPECT_EQ(failed.standard_output, "Cannot open file !\r\n2");
  // The switches that show lines still show them.
  RunResult numbered = run_marqueth(dir.path(), {"a.prg", "-l", "--quiet"});
  // Each number takes four columns and a blank, so the three lines give 15 characters, with no
  // summary after them.
  EXPECT_EQ(numbered.standard_output, "   1    2    3 ");
}

TEST(LongOptions, EolChoosesTheLineEndsWritten) {
  struct Case {
    const char* option;
    std::string source;
    std::string expected;
  };
  // keep follows the first line end of the file, not the commonest: one LF before two CR LF gives
  // LF throughout. A file with none, as skip, comes back as it was, and a last line without an end
  // does not gain one.
  const Case cases[] = {
      {nullptr, "if a\nx\nendif\n", "if a\r\n   x\r\nendif\r\n"},
      {"--eol=crlf", "if a\nx\nendif\n", "if a\r\n   x\r\nendif\r\n"},
      {"--eol=lf", "if a\r\nx\r\nendif\r\n", "if a\n   x\nendif\n"},
      {"--eol=lf", "if a\r\nx\r\nendif", "if a\n   x\nendif"},
      {"--eol=keep", "if a\nx\r\nendif\r\n", "if a\n   x\nendif\n"},
      {"--eol=keep", "if a\r\nx\nendif\n", "if a\r\n   x\r\nendif\r\n"},
      {"--eol=keep", "skip", "skip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option ? c.option : "no option") + " on " + c.source);
    ScratchDir dir;
    write_file(dir.file("a.prg"), c.source);
    std::vector<std::string> arguments{"a.prg"};
    // A null option stands for a run without --eol; it must not reach the vector, as a std::string
    // cannot be built from a null pointer.
    if (c.option != nullptr) arguments.push_back(c.option);
    RunResult result = run_marqueth(dir.path(), arguments);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("a.prg")), c.expected);
    // The screen stays DOS text.
    EXPECT_EQ(result.standard_output.compare(0, BANNER.size(), BANNER), 0);
  }
}

// keep: each file of a run its own line end.
TEST(LongOptions, EolKeepDecidesForEachFile) {
  ScratchDir dir;
  write_file(dir.file("dos.prg"), "if a\r\nx\r\nendif\r\n");
  write_file(dir.file("unix.prg"), "if a\nx\nendif\n");
  // The DOS file comes first: a choice carried over from it would put CR LF into unix.prg.
  RunResult result = run_marqueth(dir.path(), {"--eol=keep", "dos.prg", "unix.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("dos.prg")), "if a\r\n   x\r\nendif\r\n");
  EXPECT_EQ(read_file(dir.file("unix.prg")), "if a\n   x\nendif\n");
}

}  // namespace
}  // namespace marqueth_test
