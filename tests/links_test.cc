// Source names that are not plain files of their own: a name that holds no
// file, a dangling link, a link to a file elsewhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "binary_runner.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

const std::string SOURCE = "if a\r\n x = 1\r\nendif\r\n";
const std::string FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

bool is_symlink(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

TEST(Links, SourceNamesThatHoldNoFileAreMissingAndNothingIsReplaced) {
  struct Row {
    const char* description;
    const char* name;
  };
  const Row rows[] = {
      {"indent.xxx itself, absent", "indent.xxx"},
      {"./indent.xxx, absent", "./indent.xxx"},
      {"a dangling link to indent.xxx", "l.prg"},
      {"a dangling link elsewhere", "gone.prg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.description);
    ScratchDir dir;
    ASSERT_EQ(symlink("indent.xxx", dir.file("l.prg").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.prg", dir.file("gone.prg").c_str()), 0);
    RunResult result = run_marqueth(dir.path(), {row.name});
    EXPECT_EQ(result.standard_output, "Cannot open file !\r\n2");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_TRUE(is_symlink(dir.file("l.prg")));
    EXPECT_TRUE(is_symlink(dir.file("gone.prg")));
    EXPECT_FALSE(file_exists(dir.file("nowhere.prg")));
    // The empty temporary file stays, as after any source that cannot be opened.
    EXPECT_EQ(read_file(dir.file("indent.xxx")), "");
  }
}

std::string link_text(const std::string& path) {
  char text[4096];
  ssize_t length = readlink(path.c_str(), text, sizeof text);
  return length < 0 ? "" : std::string(text, static_cast<size_t>(length));
}

// The link stays as it was; the file it resolves to gets the formatted text
// in its own directory, and nothing is left behind anywhere.
TEST(Links, LinkIsKeptAndTheFileItResolvesToIsFormatted) {
  struct Row {
    const char* description;
    const char* name;       // as typed, from the directory "work"
    const char* link;       // the link, under the scratch directory
    const char* link_text;  // what it points to
    const char* real;       // the file it resolves to
  };
  const Row rows[] = {
      {"a link beside its file", "l.prg", "work/l.prg", "real.prg", "work/real.prg"},
      {"a link to a file in another directory", "l.prg", "work/l.prg", "../data/real.prg",
       "data/real.prg"},
      {"a link elsewhere, named by its path", "../data/l.prg", "data/l.prg", "real.prg",
       "data/real.prg"},
      {"a link to a link", "ll.prg", "work/ll.prg", "l.prg", "work/real.prg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.description);
    ScratchDir dir;
    ASSERT_EQ(mkdir(dir.file("work").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
    write_file(dir.file(row.real), SOURCE);
    ASSERT_EQ(symlink(row.link_text, dir.file(row.link).c_str()), 0);
    if (std::string(row.link_text) == "l.prg") {
      ASSERT_EQ(symlink("real.prg", dir.file("work/l.prg").c_str()), 0);
    }
    std::string work_before = listing(dir.file("work"));
    std::string data_before = listing(dir.file("data"));
    RunResult result = run_marqueth(dir.file("work"), {row.name});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output,
              BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in " + row.name + " " + ONE_IF_ROWS);
    EXPECT_TRUE(is_symlink(dir.file(row.link)));
    EXPECT_EQ(link_text(dir.file(row.link)), row.link_text);
    EXPECT_EQ(read_file(dir.file(row.real)), FORMATTED);
    EXPECT_EQ(listing(dir.file("work")), work_before);
    EXPECT_EQ(listing(dir.file("data")), data_before);
  }
}

TEST(Links, LinkToAFileOnAnotherFileSystemIsKept) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("elsewhere").c_str(), 0755), 0);
  TmpfsMount mount(dir.file("elsewhere"), "1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  write_file(dir.file("elsewhere/real.prg"), SOURCE);
  ASSERT_EQ(chmod(dir.file("elsewhere/real.prg").c_str(), 0640), 0);
  ASSERT_EQ(symlink("elsewhere/real.prg", dir.file("l.prg").c_str()), 0);
  RunResult result = run_marqueth(dir.path(), {"l.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(link_text(dir.file("l.prg")), "elsewhere/real.prg");
  EXPECT_EQ(read_file(dir.file("elsewhere/real.prg")), FORMATTED);
  EXPECT_EQ(file_mode(dir.file("elsewhere/real.prg")), 0640);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  EXPECT_EQ(listing(dir.file("elsewhere")), "real.prg ");
}

// The new text is a new file: the source's other names (hard links) keep
// the old text, and standard error says so after the summary; standard
// output and the exit status are those of any run.
TEST(Links, HardLinkedSourceIsFormattedAndItsOtherNamesAreNamedAsKeepingTheOldText) {
  struct Row {
    int other_names;
    const char* note;
  };
  const Row rows[] = {
      {0, ""},
      {1, "marqueth: a.prg: 1 other name of the file (a hard link) keeps the old text\n"},
      {2, "marqueth: a.prg: 2 other names of the file (hard links) keep the old text\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.other_names);
    ScratchDir dir;
    write_file(dir.file("a.prg"), SOURCE);
    for (int index = 0; index < row.other_names; ++index) {
      std::string other = dir.file("other" + std::to_string(index) + ".prg");
      ASSERT_EQ(link(dir.file("a.prg").c_str(), other.c_str()), 0);
    }
    RunResult result = run_marqueth(dir.path(), {"a.prg"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output,
              BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " + ONE_IF_ROWS);
    EXPECT_EQ(result.standard_error, row.note);
    EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED);
    for (int index = 0; index < row.other_names; ++index) {
      EXPECT_EQ(read_file(dir.file("other" + std::to_string(index) + ".prg")), SOURCE);
    }
  }
}

}  // namespace
}  // namespace marqueth_test
