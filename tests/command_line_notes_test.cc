// The notes on standard error for a command line that does not do what it
// may seem to, through the real binary: each leaves standard output, the
// file and the exit status as they are without it.
#include <gtest/gtest.h>

#include <string>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

// Runs the binary with easily mistaken command lines and compares standard error with the exact
// note expected, or with nothing where no note is due. Most runs also check the exit status or the
// file's content, to show that the note changes neither. Each test has a scratch directory of its
// own, and the order of the arguments matters, since the first one is taken as a file name.
TEST(CommandLineNotes, AnOptionTakenAsTheFileNamePointsToHelp) {
  for (const char* first : {"-h", "-C", "+B", "-help"}) {
    SCOPED_TRACE(first);
    ScratchDir dir;
    write_file(dir.file("a.prg"), "if a\r\nx\r\nendif\r\n");
    RunResult result = run_marqueth(dir.path(), {first, "a.prg"});
    EXPECT_EQ(result.exit_status, 1);
    // The old message stays on standard output, and the note goes to standard error.
    EXPECT_EQ(result.standard_output, "Cannot open file !\r\n2");
    EXPECT_EQ(result.standard_error,
              std::string("marqueth: ") + first +
                  " was taken as the file name, as the first argument always is; "
                  "the options are shown by marqueth --help\n");
    EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\nx\r\nendif\r\n");
  }
}

TEST(CommandLineNotes, NoNoteWhereThereIsSuchAFileOrTheNameIsNoOption) {
  ScratchDir dir;
  // Once a file has this name, it is a valid first argument: it gets formatted and no note
  // appears.
  write_file(dir.file("-h"), "if a\r\nx\r\nendif\r\n");
  RunResult existing = run_marqueth(dir.path(), {"-h", "--quiet"});
  EXPECT_EQ(existing.exit_status, 0);
  EXPECT_EQ(existing.standard_error, "");
  EXPECT_EQ(read_file(dir.file("-h")), "if a\r\n   x\r\nendif\r\n");
  RunResult missing = run_marqueth(dir.path(), {"missing.prg"});
  EXPECT_EQ(missing.standard_error, "");
  // With --check in front, the next argument is the one taken as the file name. The note follows
  // the error for that file.
  RunResult unreadable = run_marqueth(dir.path(), {"--check", "-x", "-h"});
  EXPECT_EQ(unreadable.standard_error,
            "-x: Cannot open file ! 2\n"
            "marqueth: -x was taken as the file name, as the first argument always is; "
            "the options are shown by marqueth --help\n");
}

TEST(CommandLineNotes, FilesAfterStandardInputAreSaidToBeIgnored) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), "skip\r\n");
  // b.prg does not exist, yet gives no open error: ignored names are not opened. The -C between
  // them still applies.
  RunResult result =
      run_marqueth_on_input(dir.path(), {"-", "a.prg", "-C", "b.prg"}, "if a\r\nx\r\nendif\r\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output, "IF A\r\n   X\r\nENDIF\r\n");
  EXPECT_EQ(result.standard_error,
            "marqueth: a.prg is ignored: - reads standard input only\n"
            "marqueth: b.prg is ignored: - reads standard input only\n");
  EXPECT_EQ(read_file(dir.file("a.prg")), "skip\r\n");
  RunResult alone = run_marqueth_on_input(dir.path(), {"-", "-C"}, "skip\r\n");
  EXPECT_EQ(alone.standard_error, "");
}

TEST(CommandLineNotes, HarbourOptionsInTheDbaseDialectAreSaidToDoNothing) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), "if a\r\nx\r\nendif\r\n");
  RunResult result =
      run_marqueth(dir.path(), {"--indent=4", "a.prg", "--flat-routines", "--quiet"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error,
            "marqueth: --indent=4 has no effect in the dBase dialect (see --dialect=harbour)\n"
            "marqueth: --flat-routines has no effect in the dBase dialect (see "
            "--dialect=harbour)\n");
  // Indented by three, not four: the option was noted and then ignored.
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\n   x\r\nendif\r\n");
  // The same --indent=4 takes effect once the dialect is Harbour, so there is no note.
  RunResult harbour =
      run_marqueth(dir.path(), {"--dialect=harbour", "--indent=4", "a.prg", "--quiet"});
  EXPECT_EQ(harbour.standard_error, "");
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\n    x\r\nendif\r\n");
}

}  // namespace
}  // namespace marqueth_test
