// Source names that are not plain files of their own: a name that holds no
// file, a dangling link, a link to a file elsewhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "binary_runner.h"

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

}  // namespace
}  // namespace marqueth_test
