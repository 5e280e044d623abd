#include "platform/jobs.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <vector>

#include "platform/scratch_directory_for_tests.h"

namespace marqueth {
namespace {

// The files are shared out only where each is a file of its own that no
// worker makes or removes; otherwise they are run one after another.
TEST(Jobs, FilesAreSharedOutOnlyWhereEachIsAFileOfItsOwn) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows runs the files one after another";
#else
  ScratchDirectory scratch;
  ASSERT_TRUE(scratch.entered());
  write_named_file("a.prg", "a");
  write_named_file("b.prg", "b");
  write_named_file("indent.xxx.2", "");  // left by a run that was killed
  ASSERT_EQ(link("a.prg", "hard.prg"), 0);
  ASSERT_EQ(link("indent.xxx.2", "old.prg"), 0);
  ASSERT_EQ(symlink("b.prg", "soft.prg"), 0);
  ASSERT_EQ(symlink("gone.prg", "dangling.prg"), 0);
  struct Case {
    const char* what;
    std::vector<const char*> names;
    int jobs;
    bool shared_out;
  };
  const Case cases[] = {
      {"files of their own and a missing one", {"a.prg", "b.prg", "missing.prg"}, 3, true},
      {"one file under two names", {"a.prg", "b.prg", "hard.prg"}, 3, false},
      {"a file and a link to it", {"soft.prg", "a.prg", "b.prg"}, 3, false},
      {"a third worker's temporary file", {"a.prg", "old.prg"}, 3, false},
      {"a temporary file no worker makes", {"a.prg", "old.prg"}, 2, true},
      {"a link to no file", {"a.prg", "dangling.prg"}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(all_other_files(c.names.data(), static_cast<int>(c.names.size()), c.jobs),
              c.shared_out);
  }
#endif
}

}  // namespace
}  // namespace marqueth
