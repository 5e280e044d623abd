// Whole runs of the binary: the command line, the files left behind and
// the exact bytes on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "binary_runner.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

// Every case lays out a scratch directory, starts the binary there with a given argument list and
// compares exit status, output and files with literal text. The tests share nothing but these
// constants, so each stands alone, and a loop that goes back to the same directory has to write
// the source again first. The two constants show the indentation rule: a line inside one open
// block gets three blanks, whatever it had before (here two).
const char* const SAMPLE_SOURCE = "if a\r\n  x = 1\r\nendif\r\n";
const char* const SAMPLE_FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

TEST(Run, NoFileNameWritesOnlyTheMessageAndCreatesNothing) {
  ScratchDir dir;
  RunResult result = run_marqueth(dir.path(), {});
  // Equality with the whole output also proves that no banner comes before the message.
  EXPECT_EQ(result.standard_output, "No filename entered !\r\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(Run, FormatsTheSourceInPlaceAndLeavesNoTempFile) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SAMPLE_SOURCE);
  RunResult result = run_marqueth(dir.path(), {"a.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), SAMPLE_FORMATTED);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(Run, MissingSourceReportsErrorTwoAndLeavesAnEmptyTempFile) {
  ScratchDir dir;
  // The "-s" shows that a failed open prints no banner and no screen sequences even when screen
  // mode is asked for. The trailing 2 is errno ENOENT.
  RunResult result = run_marqueth(dir.path(), {"missing.prg", "-s"});
  EXPECT_EQ(result.standard_output, "Cannot open file !\r\n2");
  EXPECT_EQ(result.exit_status, 1);
  // This must stop the test on failure, because the next line reads the file. A run that succeeds
  // leaves no such file; this failure does.
  ASSERT_TRUE(file_exists(dir.file("indent.xxx")));
  EXPECT_EQ(read_file(dir.file("indent.xxx")), "");
}

TEST(Run, SwitchBeforeTheFileNameIsTakenAsTheFileName) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SAMPLE_SOURCE);
  RunResult result = run_marqueth(dir.path(), {"-C", "a.prg"});
  // "-C" names no file in the directory, hence error 2. "a.prg" then stands where switches are
  // expected and matches none, so it must stay unformatted.
  EXPECT_EQ(result.standard_output, "Cannot open file !\r\n2");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(read_file(dir.file("a.prg")), SAMPLE_SOURCE);
}

// Only the arguments after the file name, up to the sixth argument, are
// switches; each is matched whole and unknown ones are passed over.
TEST(Run, SwitchArgumentsAreMatchedWholeUpToTheSixthArgument) {
  struct Case {
    const char* what;
    std::vector<std::string> switches;
    std::string expected;
  };
  // The source mixes cases so that each result is distinct: plain changes only the indentation,
  // upper and lower change the letters too, and spaced adds an empty line before and after the
  // block.
  const std::string plain = "If a\r\n   X = 1\r\nendIF\r\n";
  const std::string upper = "IF A\r\n   X = 1\r\nENDIF\r\n";
  const std::string lower = "if a\r\n   x = 1\r\nendif\r\n";
  const std::string spaced = "\r\nIf a\r\n   X = 1\r\nendIF\r\n\r\n";
  // The file name counts as the first argument. Four "-x" fill places two to five, so "+B" is
  // sixth and takes effect; a fifth "-x" pushes it to seventh, where it is ignored. For "-C" with
  // "-c" just this order is tried.
  const Case cases[] = {
      {"unknown switch", {"-x"}, plain},
      {"combined switch", {"-sl"}, plain},
      {"combined case switches", {"-Cb"}, plain},
      {"duplicate switch", {"-C", "-C"}, upper},
      {"upper and lower case together give lower case", {"-C", "-c"}, lower},
      {"switch as the sixth argument", {"-x", "-x", "-x", "-x", "+B"}, spaced},
      {"switch as the seventh argument", {"-x", "-x", "-x", "-x", "-x", "+B"}, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    write_file(dir.file("a.prg"), "If a\r\n  X = 1\r\nendIF\r\n");
    std::vector<std::string> arguments{"a.prg"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    RunResult result = run_marqueth(dir.path(), arguments);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("a.prg")), c.expected);
    // -sl is not -s: the run stays in normal mode.
    EXPECT_EQ(result.standard_output.find(WORKING_NOTICE), BANNER.size());
  }
}

TEST(Run, SourceInAnotherDirectoryIsFormattedInItsOwnDirectory) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("work").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("sources").c_str(), 0755), 0);
  // Seen from "work", the relative and the full name lead to the same file.
  const std::string names[] = {"../sources/a.prg", dir.file("sources/a.prg")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The pass before has formatted this file in place. Without a new copy the second pass would
    // succeed even if the run did nothing.
    write_file(dir.file("sources/a.prg"), SAMPLE_SOURCE);
    RunResult result = run_marqueth(dir.file("work"), {name});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("sources/a.prg")), SAMPLE_FORMATTED);
    // A stray file could land where the run was started, beside the source, or in the parent under
    // the bare name; the three checks cover these places.
    EXPECT_FALSE(file_exists(dir.file("work/indent.xxx")));
    EXPECT_FALSE(file_exists(dir.file("sources/indent.xxx")));
    EXPECT_FALSE(file_exists(dir.file("a.prg")));
    // The summary names the file as it was typed.
    EXPECT_NE(result.standard_output.find(" lines in " + name + " \r\n"), std::string::npos);
  }
}

// The rewritten file gets the source's mode, whatever the umask.
TEST(Run, RewrittenFileModeIsTheSourceModeWhateverTheUmask) {
  struct Case {
    int source_mode;
    int umask_value;
    int expected_mode;
  };
  // The row 0666 with umask 077 tells most: a file merely created with mode 0666 would end as
  // 0600, so the mode has to be set explicitly after the create.
  const Case cases[] = {
      {0644, 022, 0644}, {0600, 022, 0600}, {0755, 022, 0755}, {0666, 077, 0666}, {0220, 022, 0220},
  };
  for (const Case& c : cases) {
    // Octal output makes a failure readable against the table; 0644 would otherwise print as 420.
    SCOPED_TRACE(testing::Message()
                 << std::oct << "source 0" << c.source_mode << " umask 0" << c.umask_value);
    ScratchDir dir;
    write_file(dir.file("a.prg"), SAMPLE_SOURCE);
    // Unlike the mode given at creation, chmod is not narrowed by the test's own umask, so the
    // source has exactly the row's bits.
    ASSERT_EQ(chmod(dir.file("a.prg").c_str(), static_cast<mode_t>(c.source_mode)), 0);
    RunSetup setup;
    setup.directory = dir.path();
    setup.arguments = {"a.prg"};
    setup.umask_value = c.umask_value;
    RunResult result = run_marqueth_with(setup);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("a.prg")), SAMPLE_FORMATTED);
    EXPECT_EQ(file_mode(dir.file("a.prg")), c.expected_mode);
  }
}

// A leftover "indent.xxx" is removed by name and made anew: whatever it
// pointed at or shared its data with is never written through.
TEST(Run, LeftoverTempFileIsRemovedByNameNeverWrittenThrough) {
  // The victim is reachable through the two links only; in the plain file row it is just a
  // bystander.
  const char* const kinds[] = {"plain file", "symbolic link", "hard link"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    ScratchDir dir;
    write_file(dir.file("a.prg"), SAMPLE_SOURCE);
    write_file(dir.file("victim"), "keep me\r\n");
    std::string kind_name = kind;
    if (kind_name == "plain file") write_file(dir.file("indent.xxx"), "old text\r\n");
    if (kind_name == "symbolic link") {
      // A relative target is resolved from the link's own directory, so this points at the victim
      // beside it.
      ASSERT_EQ(symlink("victim", dir.file("indent.xxx").c_str()), 0);
    }
    if (kind_name == "hard link") {
      ASSERT_EQ(link(dir.file("victim").c_str(), dir.file("indent.xxx").c_str()), 0);
    }
    RunResult result = run_marqueth(dir.path(), {"a.prg"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("a.prg")), SAMPLE_FORMATTED);
    // Opening the old name and truncating it would put the formatted text, or nothing, in the
    // victim for both link rows.
    EXPECT_EQ(read_file(dir.file("victim")), "keep me\r\n");
    EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  }
}

}  // namespace
}  // namespace marqueth_test
