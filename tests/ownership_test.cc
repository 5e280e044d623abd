// The rewritten file's owner, group and access, and the source that its
// caller may not write, with real users and real modes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "binary_runner.h"
#include "expected_output.h"
#include "user_runs.h"

namespace marqueth_test {
namespace {

// Gives a source a set owner, group and mode, runs marqueth on it as root or as another user, and
// reads the ownership back. Three outcomes are told apart: everything is kept, the access shrinks
// to the owner's bits, or the source is refused and left as it was, with the formatted text in
// indent.xxx. Tests are skipped where the process cannot take the identities they need.
const std::string SOURCE = "if a\r\n x = 1\r\nendif\r\n";
const std::string FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

// The mode is set last, since a chown can clear mode bits. A failed ASSERT returns from this
// helper only, so the calling test goes on, already marked as failed.
void make_source(const std::string& path, const Ownership& ownership) {
  write_file(path, SOURCE);
  ASSERT_EQ(chown(path.c_str(), ownership.user, ownership.group), 0);
  ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(ownership.mode)), 0);
}

TEST(Ownership, RootKeepsTheOwnerGroupAndModeOfTheSource) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  const Ownership rows[] = {
      {TEST_USER, TEST_GROUP, 0600},   // a user's private file stays theirs
      {TEST_USER, OTHER_GROUP, 0664},  // a project group keeps its access
      {0, OTHER_GROUP, 0640},
      {TEST_USER, TEST_GROUP, 0755},
  };
  for (const Ownership& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    ScratchDir dir;
    make_source(dir.file("a.prg"), row);
    RunResult result = run_marqueth(dir.path(), {"a.prg"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED);
    EXPECT_EQ(ownership_of(dir.file("a.prg")), row);
  }
}

TEST(Ownership, GroupTheCallerCannotGiveLeavesOnlyTheOwnerBits) {
  if (!can_run_as_other_user()) GTEST_SKIP() << OTHER_USER_NEEDS;
  struct Row {
    const char* description;
    std::string supplementary;
    Ownership expected;
  };
  // A caller without root's rights can give a file only to a group it belongs to. Outside
  // OTHER_GROUP the new file falls to TEST_GROUP, to which 0664 would grant access the source
  // never gave, so 0600 is expected; inside it, group and mode stay.
  const Row rows[] = {
      {"caller outside the file's group", "", {TEST_USER, TEST_GROUP, 0600}},
      {"caller in the file's group", std::to_string(OTHER_GROUP), {TEST_USER, OTHER_GROUP, 0664}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.description);
    ScratchDir scratch;
    std::string dir = owned_directory(scratch, "home", TEST_USER, TEST_GROUP, 0755);
    // With an empty name the path below would be /a.prg, at the root of the file system.
    ASSERT_FALSE(dir.empty());
    make_source(dir + "/a.prg", {TEST_USER, OTHER_GROUP, 0664});
    RunResult result = run_marqueth_as(TEST_USER, TEST_GROUP, row.supplementary, dir, {"a.prg"});
    EXPECT_EQ(result.exit_status, 0) << result.standard_output;
    EXPECT_EQ(read_file(dir + "/a.prg"), FORMATTED);
    EXPECT_EQ(ownership_of(dir + "/a.prg"), row.expected);
  }
}

TEST(Ownership, SourceTheCallerMayNotWriteIsNotReplaced) {
  if (!can_run_as_other_user()) GTEST_SKIP() << OTHER_USER_NEEDS;
  struct Row {
    const char* description;
    uid_t caller;
    Ownership source;
  };
  const Row rows[] = {
      {"root, no write bit", 0, {0, 0, 0444}},
      {"root, a user's file without write bits", 0, {TEST_USER, TEST_GROUP, 0500}},
      {"a user's own read-only file", TEST_USER, {TEST_USER, TEST_GROUP, 0444}},
      {"another user's file in a shared directory", TEST_USER, {0, 0, 0644}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.description);
    ScratchDir scratch;
    // Mode 0777 lets any user rename or remove entries, so the directory does not stop a
    // replacement, and root is not held back by mode bits either. The refusal has to come from the
    // source's own mode.
    std::string dir = owned_directory(scratch, "shared", 0, 0, 0777);
    ASSERT_FALSE(dir.empty());
    make_source(dir + "/a.prg", row.source);
    RunResult result = row.caller == 0
                           ? run_marqueth(dir, {"a.prg"})
                           : run_marqueth_as(row.caller, TEST_GROUP, "", dir, {"a.prg"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " +
                                          ONE_IF_ROWS + "Cannot replace file !\r\n13");
    EXPECT_EQ(read_file(dir + "/a.prg"), SOURCE);
    EXPECT_EQ(ownership_of(dir + "/a.prg"), row.source);
    EXPECT_EQ(read_file(dir + "/indent.xxx"), FORMATTED);
  }
}

}  // namespace
}  // namespace marqueth_test
