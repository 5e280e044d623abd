// --check and --diff on the built binary: what they print, their exit
// status, that they write nothing, and that patch applies the diff.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

// The two texts differ in one byte only, the third space before "x". Both use CR LF, so under the
// default line ends the middle line is the single change a check or diff can find between them.
const char* const UNFORMATTED = "if a\r\n  x = 1\r\nendif\r\n";
const char* const FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

// Three inputs with known outcomes: "bad.prg" changes on one line, "good.prg" is already as a run
// would leave it, and "worse.prg" has both LF line ends and a missing indent. Each test makes its
// own Tree, and the ScratchDir member removes the directory when the Tree goes.
struct Tree {
  ScratchDir dir;
  Tree() {
    write_file(dir.file("bad.prg"), UNFORMATTED);
    write_file(dir.file("good.prg"), FORMATTED);
    // The last line has no line feed. Formatting adds none, so "enddo" stays as it is while the
    // two lines before it change.
    write_file(dir.file("worse.prg"), "do while x\nskip\nenddo");
  }
  // Everything stays as it was.
  void expect_untouched() const {
    // Whole contents are compared, so even a rewrite of line ends alone would show.
    EXPECT_EQ(read_file(dir.file("bad.prg")), UNFORMATTED);
    EXPECT_EQ(read_file(dir.file("good.prg")), FORMATTED);
    EXPECT_EQ(read_file(dir.file("worse.prg")), "do while x\nskip\nenddo");
    // "indent.xxx" is the file that goes with the directory lock of a run that writes. Finding it
    // here would mean that a check or diff had taken the writing path.
    EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  }
};

TEST(Check, ListsEachFileThatWouldChangeAndWritesNothing) {
  Tree tree;
  RunResult result = run_marqueth(tree.dir.path(), {"--check", "bad.prg", "good.prg", "worse.prg"});
  // Status 1 means that at least one file would change and nothing failed. The names come one to a
  // line in the order of the arguments, and "good.prg" is left out.
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.standard_output, "bad.prg\nworse.prg\n");
  EXPECT_EQ(result.standard_error, "");
  tree.expect_untouched();
}

TEST(Check, FormattedFilesGiveNothingAndStatusZero) {
  Tree tree;
  // The file name stands before the switches here: a switch counts wherever it is on the command
  // line.
  RunResult result = run_marqueth(tree.dir.path(), {"good.prg", "--check", "-l", "-s"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output, "");
  tree.expect_untouched();
}

TEST(Check, TheSwitchesAndLineEndsAreThoseOfTheRun) {
  Tree tree;
  // "good.prg" is only good under the default switches. With -C its words would become upper case,
  // so the same bytes now count as a change.
  EXPECT_EQ(run_marqueth(tree.dir.path(), {"--check", "good.prg", "-C"}).standard_output,
            "good.prg\n");
  // The file has CR LF, so asking for LF changes each line end although no indent moves.
  EXPECT_EQ(run_marqueth(tree.dir.path(), {"--check", "good.prg", "--eol=lf"}).standard_output,
            "good.prg\n");
  // With "keep" the file's own CR LF stands, and the text is again equal to its formatted form.
  EXPECT_EQ(run_marqueth(tree.dir.path(), {"--check", "good.prg", "--eol=keep"}).exit_status, 0);
}

TEST(Check, FailuresGoToStandardErrorAndTheOthersAreStillChecked) {
  Tree tree;
  // A directory gives a different failure from a missing file: it can be opened, and the error
  // comes from reading it.
  ASSERT_EQ(mkdir(tree.dir.file("folder").c_str(), 0755), 0);
  RunResult result =
      run_marqueth(tree.dir.path(), {"--check", "missing.prg", "folder", "good.prg", "bad.prg"});
  // A failure outranks a change: "bad.prg" alone would give 1, but with two inputs that failed the
  // status is 4.
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_EQ(result.standard_output, "bad.prg\n");
  // The numbers are the system's errno values, on Linux ENOENT (2) for the missing file and EISDIR
  // (21) for the folder. The text is compared exactly, so the messages must also keep the order of
  // the arguments.
  EXPECT_EQ(result.standard_error,
            "missing.prg: Cannot open file ! 2\nfolder: Cannot read file ! 21\n");
  tree.expect_untouched();
  // Without a file name nothing is checked, and the usage error has a status of its own, 2, apart
  // from 1 for a change and 4 for a failure.
  RunResult none = run_marqueth(tree.dir.path(), {"--check"});
  EXPECT_EQ(none.exit_status, 2);
  EXPECT_EQ(none.standard_output, "");
  EXPECT_EQ(none.standard_error, "No filename entered !\n");
}

// The formatted text is compared as it is made: a file that goes on past
// it, or stops short of it, has changed too.
TEST(Check, AFileLongerOrShorterThanItsFormattedTextHasChanged) {
  struct Case {
    const char* text;
    bool changed;
  };
  // The first text is 19 bytes and equals its formatted form. The second has one byte more, a
  // Ctrl-Z that formatting drops, so the files agree up to byte 19 and differ only in length. The
  // fourth is 16 bytes, as each of its three lines lacks the CR. A missing last line end is no
  // change, nor is an empty file, but a Ctrl-Z alone is one, since its formatted text is empty.
  const Case cases[] = {
      {"IF A\r\n   X\r\nENDIF\r\n", false},
      {"IF A\r\n   X\r\nENDIF\r\n\x1A", true},
      {"IF A\r\n   X\r\nENDIF", false},
      {"IF A\n   X\nENDIF\n", true},
      {"", false},
      {"\x1A", true},
  };
  for (const Case& check_case : cases) {
    SCOPED_TRACE(check_case.text);
    ScratchDir dir;
    write_file(dir.file("a.prg"), check_case.text);
    RunResult result = run_marqueth(dir.path(), {"--check", "a.prg"});
    EXPECT_EQ(result.exit_status, check_case.changed ? 1 : 0);
    EXPECT_EQ(result.standard_output, check_case.changed ? "a.prg\n" : "");
  }
}

TEST(Diff, AResultThatCannotBeWrittenIsAFailure) {
  Tree tree;
  // Each write to /dev/full fails with ENOSPC, which is 28 on Linux. The shell is there only to
  // make the redirection; "exec" then puts marqueth in its place, so the status collected is
  // marqueth's own. The quotes keep a path with spaces in one piece.
  RunResult result = run_program(
      tree.dir.path(),
      {"sh", "-c", std::string("exec '") + MARQUETH_BINARY + "' --diff bad.prg > /dev/full"});
  EXPECT_EQ(result.exit_status, 4);
  // The failure is reported under the input whose diff was being written, not under the name of
  // the output.
  EXPECT_EQ(result.standard_error, "bad.prg: Cannot write standard output ! 28\n");
  tree.expect_untouched();
}

// The diff is written by marqueth itself: a copy of the program alone in
// a folder prints it too.
TEST(Diff, NeedsNoProgramBesideIt) {
  Tree tree;
  ASSERT_EQ(mkdir(tree.dir.file("bin").c_str(), 0755), 0);
  // "bin" was made just above, so the copied binary is the only file in it. The run below names it
  // by a path with a slash, which keeps PATH out of the lookup.
  ASSERT_EQ(shell(std::string("cp '") + MARQUETH_BINARY + "' '" + tree.dir.file("bin") + "'"), 0);
  RunResult result = run_program(tree.dir.path(), {tree.dir.file("bin/marqueth"), "--diff",
                                                   "bad.prg", "good.prg", "missing.prg"});
  // "missing.prg" makes this 4, though the diff of "bad.prg" is still printed in full.
  EXPECT_EQ(result.exit_status, 4);
  // Only the first 12 bytes are compared, up to and including the tab, because the file's time
  // follows and differs from run to run.
  EXPECT_EQ(result.standard_output.compare(0, 12, "--- bad.prg\t"), 0);
  // The search starts with a line feed so that the removed line is matched from its first column,
  // with the added line directly after it.
  EXPECT_NE(result.standard_output.find("\n-  x = 1\r\n+   x = 1\r\n"), std::string::npos);
  EXPECT_EQ(result.standard_error, "missing.prg: Cannot open file ! 2\n");
  tree.expect_untouched();
}

TEST(Check, StandardInputIsCheckedAsTheFileNamedDash) {
  ScratchDir dir;
  RunResult changed = run_marqueth_on_input(dir.path(), {"--check", "-"}, UNFORMATTED);
  EXPECT_EQ(changed.exit_status, 1);
  EXPECT_EQ(changed.standard_output, "-\n");
  // The input is already in upper case, so -C has nothing to change in it and the status is 0.
  // With UNFORMATTED it would be 1.
  RunResult same =
      run_marqueth_on_input(dir.path(), {"--check", "-", "-C"}, "IF A\r\n   X\r\nENDIF\r\n");
  EXPECT_EQ(same.exit_status, 0);
  EXPECT_EQ(same.standard_output, "");
  RunResult diff = run_marqueth_on_input(dir.path(), {"--diff", "-"}, UNFORMATTED);
  // --diff without --check gives 0 even when it prints a difference; 1 belongs to --check.
  EXPECT_EQ(diff.exit_status, 0);
  EXPECT_EQ(diff.standard_output.compare(0, 6, "--- -\t"), 0);
  EXPECT_NE(diff.standard_output.find("\n-  x = 1\r\n+   x = 1\r\n"), std::string::npos);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(Check, TextThatCannotBeFormattedWithoutLossIsAFailureNotAChange) {
  Tree tree;
  write_file(tree.dir.file("lossy.prg"), "if a\r\nx\r\nendif\r\n\x1a\r\nmore");
  RunResult result = run_marqueth(tree.dir.path(), {"--check", "lossy.prg", "bad.prg"});
  // "lossy.prg" is missing from the list of changed files although its text is not in formatted
  // form, and its failure sets the status while "bad.prg" is still listed.
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_EQ(result.standard_output, "bad.prg\n");
  EXPECT_EQ(result.standard_error,
            "lossy.prg: Cannot format without loss !\nlossy.prg:5: text after Ctrl-Z\n");
  RunResult diff = run_marqueth(tree.dir.path(), {"--diff", "lossy.prg"});
  EXPECT_EQ(diff.exit_status, 4);
  // The refusal comes before any output: not even the "---" header is printed for such a file.
  EXPECT_EQ(diff.standard_output, "");
  tree.expect_untouched();
}

// No "indent.xxx", so no lock: a check goes on while another run holds
// the directory.
TEST(Check, DoesNotWaitForTheDirectoryLock) {
  Tree tree;
  // flock holds the lock on the directory for as long as its command runs. Should marqueth wait
  // for that lock, timeout would end it after 10 seconds with status 124, and the test fails
  // instead of hanging.
  RunResult result = run_program(tree.dir.path(), {"flock", "-n", ".", "timeout", "10",
                                                   MARQUETH_BINARY, "--check", "bad.prg"});
  // 127 and 126 are the usual statuses for a command that cannot be found or cannot be run.
  if (result.exit_status == 127 || result.exit_status == 126) GTEST_SKIP() << "no flock(1)";
  EXPECT_EQ(result.exit_status, 1);
  // The status alone would prove little, as flock -n also exits with 1 when it cannot get the
  // lock. The listed name shows that marqueth itself ran.
  EXPECT_EQ(result.standard_output, "bad.prg\n");
}

// The time of a "+++" header line, the moment of the run, as "NOW" once it
// is seen to be in diff's form (2026-12-22 04:14:03.638205473 +0000).
std::string with_new_times_masked(const std::string& diff) {
  // A pattern of 35 characters: "d" stands for a digit and the rest for themselves, except that
  // the "+" of the time zone also matches "-".
  const std::string form = "dddd-dd-dd dd:dd:dd.ddddddddd +dddd";
  std::string masked;
  size_t start = 0;
  while (start < diff.size()) {
    size_t end = diff.find('\n', start);
    // From here `end` is one past the line feed, so each line keeps its own, and a last line
    // without one runs to the end of the text. Nothing is lost when the lines are joined again.
    end = end == std::string::npos ? diff.size() : end + 1;
    std::string line = diff.substr(start, end - start);
    size_t tab = line.find('\t');
    if (line.compare(0, 4, "+++ ") == 0 && tab != std::string::npos &&
        line.size() == tab + 1 + form.size() + 1) {
      bool in_form = true;
      for (size_t i = 0; i < form.size(); ++i) {
        char c = line[tab + 1 + i];
        in_form = in_form && (form[i] == 'd' ? c >= '0' && c <= '9'
                                             : c == form[i] || (form[i] == '+' && c == '-'));
      }
      // A time in any other form stays in the text, so the comparison with the expected "NOW"
      // fails and shows it.
      if (in_form) line = line.substr(0, tab + 1) + "NOW\n";
    }
    masked += line;
    start = end;
  }
  return masked;
}

TEST(Diff, PrintsAUnifiedDiffFromEachFileToItsFormattedText) {
  Tree tree;
  // The "---" header carries the file's modification time. Setting it to a fixed moment with all
  // nine decimals makes that line predictable and shows that no digit is lost.
  ASSERT_EQ(shell("cd '" + tree.dir.path() +
                  "' && touch -d '2001-02-03 04:05:06.123456789 UTC' bad.prg worse.prg"),
            0);
  // TZ=UTC fixes the zone in the headers at +0000 whatever the machine's own is. "good.prg" comes
  // first to show that an unchanged file leaves no header behind.
  RunResult result = run_program(tree.dir.path(), {"env", "TZ=UTC", MARQUETH_BINARY, "--diff",
                                                   "good.prg", "bad.prg", "worse.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(with_new_times_masked(result.standard_output),
            "--- bad.prg\t2001-02-03 04:05:06.123456789 +0000\n"
            "+++ bad.prg\tNOW\n"
            "@@ -1,3 +1,3 @@\n if a\r\n-  x = 1\r\n+   x = 1\r\n endif\r\n"
            "--- worse.prg\t2001-02-03 04:05:06.123456789 +0000\n"
            "+++ worse.prg\tNOW\n"
            "@@ -1,3 +1,3 @@\n-do while x\n-skip\n+do while x\r\n+   skip\r\n enddo\n"
            "\\ No newline at end of file\n");
  tree.expect_untouched();
}

TEST(Diff, WithCheckTheStatusSaysWhetherThereIsADifference) {
  Tree tree;
  RunResult changed = run_marqueth(tree.dir.path(), {"--diff", "--check", "bad.prg"});
  // Together the two switches give the diff as output and the status of --check. The output begins
  // with the "---" header, so the plain list of names is not printed ahead of it.
  EXPECT_EQ(changed.exit_status, 1);
  EXPECT_EQ(changed.standard_output.compare(0, 12, "--- bad.prg\t"), 0);
  RunResult same = run_marqueth(tree.dir.path(), {"--diff", "--check", "good.prg"});
  EXPECT_EQ(same.exit_status, 0);
  EXPECT_EQ(same.standard_output, "");
  tree.expect_untouched();
}

// `name` plus ".prg" is the file's name, so it must agree with the headers in `diff`. It also goes
// unquoted into a shell command, so it may hold no space or other character special to the shell.
// `text` and `diff` end at their first NUL byte. In the hunk headers the counts take in context:
// "drop_blank" has 8 lines, -b drops 3 blank ones, hence "-1,8 +1,5".
struct DiffCase {
  const char* name;
  const char* text;
  std::vector<std::string> switches;
  const char* diff;  // with the time of "+++" as NOW
};

// What each kind of change looks like: lines that change, lines -b drops
// and +B adds (beside blank lines of the file's own), case, line ends, a
// Ctrl-Z and what follows it, hunks apart and joined. These are the diffs
// diff -u gives for the same two texts.
const DiffCase DIFF_CASES[] = {
    {"indent",
     "if a\r\n"
     "  x = 1\r\n"
     "endif\r\n",
     {},
     "--- indent.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ indent.prg\tNOW\n"
     "@@ -1,3 +1,3 @@\n"
     " if a\r\n"
     "-  x = 1\r\n"
     "+   x = 1\r\n"
     " endif\r\n"},
    {"lf_no_last_line_feed",
     "do while x\n"
     "skip\n"
     "enddo",
     {},
     "--- lf_no_last_line_feed.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ lf_no_last_line_feed.prg\tNOW\n"
     "@@ -1,3 +1,3 @@\n"
     "-do while x\n"
     "-skip\n"
     "+do while x\r\n"
     "+   skip\r\n"
     " enddo\n"
     "\\ No newline at end of file\n"},
    {"drop_blank",
     "x\r\n"
     "\r\n"
     "  \r\n"
     "y\r\n"
     "if a\r\n"
     "z\r\n"
     "\r\n"
     "endif\r\n",
     {"-b"},
     "--- drop_blank.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ drop_blank.prg\tNOW\n"
     "@@ -1,8 +1,5 @@\n"
     " x\r\n"
     "-\r\n"
     "-  \r\n"
     " y\r\n"
     " if a\r\n"
     "-z\r\n"
     "-\r\n"
     "+   z\r\n"
     " endif\r\n"},
    {"blank_around_blocks",
     "a\r\n"
     "if b\r\n"
     "   c\r\n"
     "endif\r\n"
     "\r\n"
     "d\r\n"
     "\r\n"
     "do case\r\n"
     "case e\r\n"
     "   f\r\n"
     "endcase\r\n"
     "g\r\n",
     {"+B"},
     "--- blank_around_blocks.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ blank_around_blocks.prg\tNOW\n"
     "@@ -1,12 +1,18 @@\n"
     " a\r\n"
     "+\r\n"
     " if b\r\n"
     "    c\r\n"
     " endif\r\n"
     " \r\n"
     "+\r\n"
     " d\r\n"
     " \r\n"
     "+\r\n"
     " do case\r\n"
     "+\r\n"
     " case e\r\n"
     "    f\r\n"
     "+\r\n"
     " endcase\r\n"
     "+\r\n"
     " g\r\n"},
    {"drop_and_add_blank",
     "a\r\n"
     "\r\n"
     "if b\r\n"
     "\r\n"
     "c\r\n"
     "endif\r\n"
     "\r\n"
     "\r\n"
     "d\r\n",
     {"-b", "+B"},
     "--- drop_and_add_blank.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ drop_and_add_blank.prg\tNOW\n"
     "@@ -1,9 +1,7 @@\n"
     " a\r\n"
     " \r\n"
     " if b\r\n"
     "-\r\n"
     "-c\r\n"
     "+   c\r\n"
     " endif\r\n"
     " \r\n"
     "-\r\n"
     " d\r\n"},
    {"upper_case",
     "store 1 to x\r\n"
     "if x\r\n"
     "   ? 'a'\r\n"
     "endif\r\n",
     {"-C"},
     "--- upper_case.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ upper_case.prg\tNOW\n"
     "@@ -1,4 +1,4 @@\n"
     "-store 1 to x\r\n"
     "-if x\r\n"
     "+STORE 1 TO X\r\n"
     "+IF X\r\n"
     "    ? 'a'\r\n"
     "-endif\r\n"
     "+ENDIF\r\n"},
    {"ctrl_z",
     "DO CASE\r\n"
     "CASE A\r\n"
     "X\r\n"
     "OTHERWISE\r\n"
     "\x80"
     "\xFF"
     "\r\n"
     "ENDCASE\r\n"
     "\x1A"
     "",
     {},
     "--- ctrl_z.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ ctrl_z.prg\tNOW\n"
     "@@ -1,7 +1,6 @@\n"
     " DO CASE\r\n"
     " CASE A\r\n"
     "-X\r\n"
     "+   X\r\n"
     " OTHERWISE\r\n"
     "-\x80"
     "\xFF"
     "\r\n"
     "+   \x80"
     "\xFF"
     "\r\n"
     " ENDCASE\r\n"
     "-\x1A"
     "\n"
     "\\ No newline at end of file\n"},
    {"after_ctrl_z",
     "if a\r\n"
     "x\r\n"
     "endif\r\n"
     "\x1A"
     "\r\n"
     "\x1A"
     "",
     {},
     "--- after_ctrl_z.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ after_ctrl_z.prg\tNOW\n"
     "@@ -1,5 +1,3 @@\n"
     " if a\r\n"
     "-x\r\n"
     "+   x\r\n"
     " endif\r\n"
     "-\x1A"
     "\r\n"
     "-\x1A"
     "\n"
     "\\ No newline at end of file\n"},
    {"two_hunks",
     "line1\r\n"
     "line2\r\n"
     "  line3\r\n"
     "line4\r\n"
     "line5\r\n"
     "line6\r\n"
     "line7\r\n"
     "line8\r\n"
     "line9\r\n"
     "line10\r\n"
     "line11\r\n"
     "line12\r\n"
     "line13\r\n"
     "line14\r\n"
     "line15\r\n"
     "line16\r\n"
     "line17\r\n"
     "line18\r\n"
     "line19\r\n"
     "\tline20\r\n"
     "line21\r\n"
     "line22\r\n"
     "line23\r\n"
     "line24\r\n"
     "line25\r\n"
     "line26\r\n"
     "line27\r\n"
     "line28\r\n"
     "line29\r\n",
     {},
     "--- two_hunks.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ two_hunks.prg\tNOW\n"
     "@@ -1,6 +1,6 @@\n"
     " line1\r\n"
     " line2\r\n"
     "-  line3\r\n"
     "+line3\r\n"
     " line4\r\n"
     " line5\r\n"
     " line6\r\n"
     "@@ -17,7 +17,7 @@\n"
     " line17\r\n"
     " line18\r\n"
     " line19\r\n"
     "-\tline20\r\n"
     "+line20\r\n"
     " line21\r\n"
     " line22\r\n"
     " line23\r\n"},
    {"joined_hunk",
     "line1\r\n"
     "line2\r\n"
     "  line3\r\n"
     "line4\r\n"
     "line5\r\n"
     "line6\r\n"
     "line7\r\n"
     "line8\r\n"
     "\tline9\r\n"
     "line10\r\n"
     "line11\r\n"
     "line12\r\n"
     "line13\r\n"
     "line14\r\n"
     "line15\r\n"
     "line16\r\n"
     "line17\r\n"
     "line18\r\n"
     "line19\r\n"
     "line20\r\n"
     "line21\r\n"
     "line22\r\n"
     "line23\r\n"
     "line24\r\n"
     "line25\r\n"
     "line26\r\n"
     "line27\r\n"
     "line28\r\n"
     "line29\r\n",
     {},
     "--- joined_hunk.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ joined_hunk.prg\tNOW\n"
     "@@ -1,12 +1,12 @@\n"
     " line1\r\n"
     " line2\r\n"
     "-  line3\r\n"
     "+line3\r\n"
     " line4\r\n"
     " line5\r\n"
     " line6\r\n"
     " line7\r\n"
     " line8\r\n"
     "-\tline9\r\n"
     "+line9\r\n"
     " line10\r\n"
     " line11\r\n"
     " line12\r\n"},
    {"harbour",
     "FUNCTION Main()\r\n"
     "LOCAL x := 1\r\n"
     "IF x > 0\r\n"
     "? x\r\n"
     "ENDIF\r\n"
     "RETURN NIL\r\n",
     {"--dialect=harbour"},
     "--- harbour.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ harbour.prg\tNOW\n"
     "@@ -1,6 +1,6 @@\n"
     " FUNCTION Main()\r\n"
     "-LOCAL x := 1\r\n"
     "-IF x > 0\r\n"
     "-? x\r\n"
     "-ENDIF\r\n"
     "-RETURN NIL\r\n"
     "+   LOCAL x := 1\r\n"
     "+   IF x > 0\r\n"
     "+      ? x\r\n"
     "+   ENDIF\r\n"
     "+   RETURN NIL\r\n"},
    // A changed line whose formatted text is the next line of the file, as
    // it stands: that line is the one shown unchanged, and the added line
    // comes after it (whether the next line changes or not).
    {"slides_past_an_unchanged_line",
     "if a\r\n"
     "y\r\n"
     "   y\r\n"
     "endif\r\n",
     {},
     "--- slides_past_an_unchanged_line.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ slides_past_an_unchanged_line.prg\tNOW\n"
     "@@ -1,4 +1,4 @@\n"
     " if a\r\n"
     "-y\r\n"
     "    y\r\n"
     "+   y\r\n"
     " endif\r\n"},
    {"slides_past_a_changed_line",
     "if a\r\n"
     "if b\r\n"
     "   if b\r\n"
     "c\r\n"
     "endif\r\n"
     "endif\r\n"
     "endif\r\n",
     {},
     "--- slides_past_a_changed_line.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ slides_past_a_changed_line.prg\tNOW\n"
     "@@ -1,7 +1,7 @@\n"
     " if a\r\n"
     "-if b\r\n"
     "    if b\r\n"
     "-c\r\n"
     "-endif\r\n"
     "-endif\r\n"
     "+      if b\r\n"
     "+         c\r\n"
     "+      endif\r\n"
     "+   endif\r\n"
     " endif\r\n"},
    // Lines changed one for one up to a line -b drops, and after it.
    {"changes_up_to_a_dropped_line",
     "if a\r\n"
     "x\r\n"
     "\r\n"
     "y\r\n"
     "endif\r\n"
     "z\r\n",
     {"-b"},
     "--- changes_up_to_a_dropped_line.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ changes_up_to_a_dropped_line.prg\tNOW\n"
     "@@ -1,6 +1,5 @@\n"
     " if a\r\n"
     "-x\r\n"
     "-\r\n"
     "-y\r\n"
     "+   x\r\n"
     "+   y\r\n"
     " endif\r\n"
     " z\r\n"},
    {"lf_kept",
     "if a\n"
     "x\n"
     "endif\n",
     {"--eol=keep"},
     "--- lf_kept.prg\t2001-02-03 04:05:06.000000000 +0000\n"
     "+++ lf_kept.prg\tNOW\n"
     "@@ -1,3 +1,3 @@\n"
     " if a\n"
     "-x\n"
     "+   x\n"
     " endif\n"},
};

TEST(Diff, EachKindOfChangeGivesTheDiffOfDiff) {
  for (const DiffCase& diff_case : DIFF_CASES) {
    SCOPED_TRACE(diff_case.name);
    ScratchDir dir;
    std::string name = std::string(diff_case.name) + ".prg";
    write_file(dir.file(name), diff_case.text);
    // This has to come after the write, which would set the time to now. Whole seconds are given
    // here, so the headers show nine zeros.
    ASSERT_EQ(shell("cd '" + dir.path() + "' && touch -d '2001-02-03 04:05:06 UTC' " + name), 0);
    std::vector<std::string> arguments = {"env", "TZ=UTC", MARQUETH_BINARY, "--diff", name};
    arguments.insert(arguments.end(), diff_case.switches.begin(), diff_case.switches.end());
    RunResult result = run_program(dir.path(), arguments);
    EXPECT_EQ(result.exit_status, 0);
    // The raw output is compared with only the "+++" time masked, so CR bytes, Ctrl-Z and the
    // marker for a missing last line feed all count.
    EXPECT_EQ(with_new_times_masked(result.standard_output), diff_case.diff);
    // The expected text has been checked by now. Without patch only the second proof, that the
    // diff leads to the formatted file, is left out.
    if (shell("command -v patch >/dev/null") != 0) continue;
    // patch gets the output as printed, not the masked copy, so that it reads real header times.
    write_file(dir.file("changes.diff"), result.standard_output);
    ASSERT_EQ(shell("cd '" + dir.path() + "' && patch --binary -p0 --quiet < changes.diff"), 0);
    // A second copy of the same text is formatted in place with the same switches. The patched
    // file must equal it byte for byte, which ties --diff to what a normal run writes and not just
    // to the expected text above.
    std::vector<std::string> in_place = {"--quiet", "formatted.prg"};
    in_place.insert(in_place.end(), diff_case.switches.begin(), diff_case.switches.end());
    write_file(dir.file("formatted.prg"), diff_case.text);
    ASSERT_EQ(run_marqueth(dir.path(), in_place).exit_status, 0);
    EXPECT_EQ(read_file(dir.file(name)), read_file(dir.file("formatted.prg")));
  }
}

// Texts of several windows (the diff reads each text a megabyte at a time):
// lines cut at a window's end, one hunk over the whole file, many hunks,
// lines longer than a block of 64 bytes, lines that -b drops and lines
// longer than the diff copies at once among lines that change, and a last
// line without a line feed, each written as diff -u writes it.
TEST(Diff, TextsLongerThanItsWindowsGiveTheSameHunks) {
  // `hunks` is what follows the two header lines, which the loop at the end puts before it.
  // `switches` stays empty except for the last case.
  struct BigCase {
    const char* name;
    std::string text;
    std::string hunks;
    std::vector<std::string> switches;
  };
  // Since 9 does not divide 1,048,576, window ends fall inside lines: 116,508 whole lines leave 4
  // bytes over.
  const size_t LINES = 300000;  // of 9 bytes: 2.6 MB, cut at odd places
  BigCase cases[5];
  // Every line changes: 2.6 MB, and 9 MB, whose formatted text is more
  // than the part of it that the diff maps at a time (4 MiB) and which is
  // measured while it is formatted (from 4 MiB).
  auto every_line = [](BigCase& big, const char* name, size_t lines) {
    big.name = name;
    big.hunks = "@@ -1," + std::to_string(lines) + " +1," + std::to_string(lines) + " @@\n";
    // Kept apart until the loop is done: with no unchanged line between them, all the removed
    // lines come first in the hunk and all the added ones after.
    std::string added;
    for (size_t line = 0; line < lines; ++line) {
      bool last = line + 1 == lines;
      // The last line has no line end in the file. In the diff it gets a line feed and then the
      // marker, once on the removed side and once on the added side.
      big.text += last ? "  x = 1" : "  x = 1\r\n";
      big.hunks += last ? "-  x = 1\n\\ No newline at end of file\n" : "-  x = 1\r\n";
      added += last ? "+x = 1\n\\ No newline at end of file\n" : "+x = 1\r\n";
    }
    big.hunks += added;
  };
  every_line(cases[0], "every_line", LINES);
  every_line(cases[3], "every_line_of_many", 1000000);
  // One line in 20 changes: a hunk of 7 lines each time.
  cases[1].name = "every_twentieth";
  for (size_t line = 0; line < LINES; ++line) {
    cases[1].text += line % 20 == 10 ? "  y = 2\r\n" : "x = 1\r\n";
    if (line % 20 == 10) {
      cases[1].hunks += "@@ -" + std::to_string(line - 2) + ",7 +" + std::to_string(line - 2) +
                        ",7 @@\n x = 1\r\n x = 1\r\n x = 1\r\n-  y = 2\r\n+y = 2\r\n"
                        " x = 1\r\n x = 1\r\n x = 1\r\n";
    }
  }
  // Every line changes, lines of 7 to 156 bytes: many run over a block of
  // 64 bytes, where the diff finds line feeds a block at a time.
  cases[2].name = "long_lines";
  const size_t LONG_LINES = 20000;  // 1.6 MB
  cases[2].hunks =
      "@@ -1," + std::to_string(LONG_LINES) + " +1," + std::to_string(LONG_LINES) + " @@\n";
  std::string long_added;
  for (size_t line = 0; line < LONG_LINES; ++line) {
    std::string value(line % 150 + 1, static_cast<char>('0' + line % 10));
    cases[2].text += "  x = " + value + "\r\n";
    cases[2].hunks += "-  x = " + value + "\r\n";
    long_added += "+x = " + value + "\r\n";
  }
  cases[2].hunks += long_added;
  // Every line changes, 9 MB: a blank line that -b drops every 1000 lines
  // and, now and then, a line of 70,000 bytes.
  cases[4].name = "dropped_and_long";
  cases[4].switches = {"-b"};
  const size_t MIXED_LINES = 1000000;
  std::string mixed_added;
  // Counted in the loop because the two sides differ in length: 1,000 of the 1,000,000 lines are
  // blank and dropped, which leaves 999,000 for the "+1," part of the header.
  size_t added_lines = 0;
  for (size_t line = 0; line < MIXED_LINES; ++line) {
    if (line % 1000 == 999) {
      cases[4].text += "\r\n";
      // A dropped line has only a removed side. It goes in among the other removed lines and does
      // not split the hunk, as no line around it is unchanged.
      cases[4].hunks += "-\r\n";
      continue;
    }
    std::string value = line % 250000 == 77 ? std::string(70000, 'y') : "1";
    cases[4].text += "  x = " + value + "\r\n";
    cases[4].hunks += "-  x = " + value + "\r\n";
    mixed_added += "+x = " + value + "\r\n";
    ++added_lines;
  }
  // The header is put in front only now that `added_lines` is final; the removed lines gathered so
  // far follow it, then the added ones.
  cases[4].hunks = "@@ -1," + std::to_string(MIXED_LINES) + " +1," + std::to_string(added_lines) +
                   " @@\n" + cases[4].hunks + mixed_added;
  for (const BigCase& big : cases) {
    SCOPED_TRACE(big.name);
    ScratchDir dir;
    std::string name = std::string(big.name) + ".prg";
    write_file(dir.file(name), big.text);
    ASSERT_EQ(shell("cd '" + dir.path() + "' && touch -d '2001-02-03 04:05:06 UTC' " + name), 0);
    // Here the file name comes before --diff, the other way round from the test above.
    std::vector<std::string> arguments = {"env", "TZ=UTC", MARQUETH_BINARY, name, "--diff"};
    arguments.insert(arguments.end(), big.switches.begin(), big.switches.end());
    RunResult result = run_program(dir.path(), arguments);
    EXPECT_EQ(result.exit_status, 0);
    std::string expected = "--- " + name + "\t2001-02-03 04:05:06.000000000 +0000\n+++ " + name +
                           "\tNOW\n" + big.hunks;
    // EXPECT_TRUE on a comparison, not EXPECT_EQ, because a failure would otherwise print both
    // texts, and they are megabytes long.
    EXPECT_TRUE(with_new_times_masked(result.standard_output) == expected)
        << "the diff differs from byte "
        << std::mismatch(expected.begin(), expected.end(),
                         with_new_times_masked(result.standard_output).begin())
                   .first -
               expected.begin();
  }
}

// patch --binary takes the diff as it comes, CR bytes and missing last
// line feeds included, and gives the text an in-place run gives.
TEST(Diff, PatchAppliesItAndGivesTheFormattedFiles) {
  if (shell("command -v patch >/dev/null") != 0) GTEST_SKIP() << "no patch on this machine";
  // In order: a plain indent change, LF line ends with no last line feed, many nested blocks
  // followed by two ENDIFs too many, and high bytes with a closing Ctrl-Z. All four go into one
  // diff, so patch must also find its way from file to file.
  const std::vector<std::string> sources = {
      UNFORMATTED,
      "do while x\nskip\nenddo",
      "  * header\r\n" + repeat("if a\r\n\tif b\r\nx = 1\r\nendif\r\n  y\r\nendif\r\n", 40) +
          "endif\r\nendif\r\n",
      std::string("DO CASE\r\nCASE A\r\nX\r\nOTHERWISE\r\n\x80\xFF\r\nENDCASE\r\n\x1A"),
  };
  for (const char* switches : {"", "+B", "-b -C"}) {
    SCOPED_TRACE(switches);
    // Two directories, because both sides need the same file names: the diff's headers name the
    // files that patch is to change. One copy is patched, the other formatted in place.
    ScratchDir patched;
    ScratchDir in_place;
    std::vector<std::string> names;
    for (size_t index = 0; index < sources.size(); ++index) {
      std::string name = "f" + std::to_string(index) + ".prg";
      write_file(patched.file(name), sources[index]);
      write_file(in_place.file(name), sources[index]);
      names.push_back(name);
    }
    std::vector<std::string> arguments = names;
    // --diff must stay the first argument: the in-place run below reuses the list and replaces
    // just that entry, so names and switches are sure to be the same in both runs.
    arguments.insert(arguments.begin(), "--diff");
    std::string switch_list = switches;
    if (!switch_list.empty()) {
      for (size_t start = 0; start < switch_list.size();) {
        size_t end = switch_list.find(' ', start);
        // The last switch has no space after it and ends with the string. "-b -C" gives "-b" from
        // 0 to 2 and, from 3 to 5, "-C". Two spaces in a row would yield an empty argument.
        if (end == std::string::npos) end = switch_list.size();
        arguments.push_back(switch_list.substr(start, end - start));
        start = end + 1;
      }
    }
    // One source has ENDIFs without their IFs: formatted, with block errors.
    RunResult diff = run_marqueth(patched.path(), arguments);
    // Status 3 stands for block errors. The text is still formatted, so the diff is complete and
    // can be applied. Since every run includes the faulty source, 3 is expected for each set of
    // switches.
    ASSERT_EQ(diff.exit_status, 3);
    write_file(patched.file("changes.diff"), diff.standard_output);
    ASSERT_EQ(shell("cd '" + patched.path() +
                    "' && patch --binary -p0 --quiet < changes.diff >/dev/null"),
              0);
    // The in-place run must report the same block errors, hence 3 again and not 0.
    arguments[0] = "--quiet";
    ASSERT_EQ(run_marqueth(in_place.path(), arguments).exit_status, 3);
    for (const std::string& name : names) {
      EXPECT_EQ(read_file(patched.file(name)), read_file(in_place.file(name))) << name;
    }
  }
}

}  // namespace
}  // namespace marqueth_test
