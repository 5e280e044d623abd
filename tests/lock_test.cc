// The lock in a directory that its user may write and search but not read
// (mode 0300): there it is the file "indent.lck", removed again at the end,
// and a name of that kind that is not the run's own is neither used nor
// removed. Run as a real user with setpriv; root reads any directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "binary_runner.h"
#include "child_process.h"
#include "expected_output.h"
#include "user_runs.h"

namespace marqueth_test {
namespace {

// The formatter moves only the middle line, from one space to three, so a file that was not
// rewritten can be told from one that was.
const std::string SOURCE = "if a\r\n x = 1\r\nendif\r\n";
const std::string FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

// Puts setpriv and its options in front of the command, so a test started by root runs it with the
// test user's rights. --clear-groups drops the supplementary groups that would otherwise be
// inherited from the caller.
std::vector<std::string> as_test_user(const std::vector<std::string>& command) {
  std::vector<std::string> argv{"setpriv", "--reuid=" + std::to_string(TEST_USER),
                                "--regid=" + std::to_string(TEST_GROUP), "--clear-groups"};
  argv.insert(argv.end(), command.begin(), command.end());
  return argv;
}

// A file owned by the test user.
void write_user_file(const std::string& path, const std::string& content) {
  write_file(path, content);
  // A fatal assertion returns from this helper only: a failed chown fails the test, but the caller
  // goes on to its next line.
  ASSERT_EQ(chown(path.c_str(), TEST_USER, TEST_GROUP), 0);
}

TEST(DirectoryLock, WriteOnlyDirectoryIsLockedByAFileThatIsRemovedAtTheEnd) {
  if (!can_run_as_other_user() || !strace_available()) {
    GTEST_SKIP() << OTHER_USER_NEEDS << ", and strace";
  }
  ScratchDir scratch;
  std::string dir = owned_directory(scratch, "drop", TEST_USER, TEST_GROUP, 0300);
  // With an empty dir, the paths built below, such as dir + "/a.prg", would name files in the root
  // directory.
  ASSERT_FALSE(dir.empty());
  write_user_file(dir + "/a.prg", SOURCE);
  std::string log = scratch.file("strace.log");
  // strace as root, so that it may write its log; setpriv under it.
  std::vector<std::string> argv{"strace",
                                "-f",
                                "-qq",
                                "-o",
                                log,
                                "-e",
                                "trace=openat,flock,unlink",
                                "-E",
                                "ASAN_OPTIONS=detect_leaks=0"};
  // strace takes the first word that is not an option, here setpriv, as the command to run, so its
  // own options have to be in argv before these words. In the sh command $0 is the program, exec
  // puts it in the shell's place, and 2>&1 brings its messages into standard_output.
  for (const std::string& word :
       as_test_user({"sh", "-c", "exec \"$0\" a.prg 2>&1", binary_for_other_users()})) {
    argv.push_back(word);
  }
  RunResult result = run_program(dir, argv);
  std::string trace = read_file(log);
  EXPECT_EQ(result.exit_status, 0) << trace;
  EXPECT_EQ(result.standard_output,
            BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " + ONE_IF_ROWS);
  EXPECT_EQ(read_file(dir + "/a.prg"), FORMATTED);
  // indent.lck opened, locked, then removed.
  size_t opened = trace.find("\"indent.lck\", O_RDONLY|O_CREAT");
  ASSERT_NE(opened, std::string::npos) << trace;
  // Taken at once (LOCK_EX|LOCK_NB) or after a wait (LOCK_EX).
  size_t locked = trace.find("LOCK_EX", opened);
  ASSERT_NE(locked, std::string::npos) << trace;
  // The rest of the line from LOCK_EX on, which holds the call's result: 0 means the lock was
  // granted. Each search starts where the one before it matched, so the order open, lock, unlink
  // is checked too.
  std::string lock_line = trace.substr(locked, trace.find('\n', locked) - locked);
  EXPECT_NE(lock_line.find("= 0"), std::string::npos) << lock_line;
  size_t removed = trace.find("unlink(\"indent.lck\")", locked);
  ASSERT_NE(removed, std::string::npos) << trace;
  EXPECT_NE(trace.find("= 0", removed), std::string::npos) << trace;
  EXPECT_FALSE(file_exists(dir + "/indent.lck"));
  EXPECT_FALSE(file_exists(dir + "/indent.xxx"));
}

TEST(DirectoryLock, RunsInAWriteOnlyDirectoryTakeTurns) {
  if (!can_run_as_other_user()) GTEST_SKIP() << OTHER_USER_NEEDS;
  ScratchDir scratch(big_scratch_base());
  std::string dir = owned_directory(scratch, "drop", TEST_USER, TEST_GROUP, 0300);
  ASSERT_FALSE(dir.empty());
  const int run_count = 6;
  std::vector<std::string> sources;
  std::vector<std::string> expected;
  for (int i = 0; i < run_count; ++i) {
    std::string n = std::to_string(i);
    // Each run gets its own text and length, so output mixed between runs would show. For i = 0 it
    // is 60000 blocks of 22 bytes, 1320000 bytes in all; for i = 5 it is 65000 blocks.
    sources.push_back(repeat("if x" + n + "\r\n y = " + n + "\r\nendif\r\n", 60000 + 1000 * i));
    expected.push_back(repeat("if x" + n + "\r\n   y = " + n + "\r\nendif\r\n", 60000 + 1000 * i));
    write_user_file(dir + "/f" + n + ".prg", sources.back());
  }
  std::vector<Child> children;
  // All six are started before the first is waited for, so that they compete for the same
  // indent.lck and indent.xxx.
  for (int i = 0; i < run_count; ++i) {
    children.push_back(start_program(
        dir, as_test_user({binary_for_other_users(), "f" + std::to_string(i) + ".prg"})));
  }
  int succeeded = 0;
  for (int i = 0; i < run_count; ++i) {
    SCOPED_TRACE("f" + std::to_string(i));
    Ending ending = finish(children[i]);
    EXPECT_EQ(ending.exit_status, 0);
    // Compared outside the macro, so that a failure does not print more than a megabyte of text.
    bool formatted = whole_file(dir + "/f" + std::to_string(i) + ".prg") == expected[i];
    EXPECT_TRUE(formatted) << "the file does not hold its own formatted text";
    if (ending.exit_status == 0 && formatted) ++succeeded;
  }
  EXPECT_EQ(succeeded, run_count);
  EXPECT_FALSE(file_exists(dir + "/indent.lck"));
  EXPECT_FALSE(file_exists(dir + "/indent.xxx"));
}

TEST(DirectoryLock, LockNameThatIsNotTheRunsOwnIsNeitherUsedNorRemoved) {
  if (!can_run_as_other_user()) GTEST_SKIP() << OTHER_USER_NEEDS;
  struct Row {
    const char* description;
    bool as_link;
    std::string warning;
  };
  // The words in brackets are the system's messages for ELOOP and EEXIST.
  const Row rows[] = {
      {"a planted symbolic link", true,
       "marqueth: no lock on the current directory (Too many levels of symbolic links): runs "
       "here must not overlap\n"},
      {"a file of the user's with text in it", false,
       "marqueth: no lock on the current directory (File exists): runs here must not overlap\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.description);
    ScratchDir scratch;
    std::string dir = owned_directory(scratch, "drop", TEST_USER, TEST_GROUP, 0300);
    ASSERT_FALSE(dir.empty());
    write_user_file(dir + "/a.prg", SOURCE);
    // The test user owns the victim, so file permissions would not keep the run from changing it.
    // It lies outside the locked directory, and only the link row leads to it.
    write_user_file(scratch.file("victim"), "keep me\n");
    if (row.as_link) {
      ASSERT_EQ(symlink(scratch.file("victim").c_str(), (dir + "/indent.lck").c_str()), 0);
    } else {
      write_user_file(dir + "/indent.lck", "keep me\n");
    }
    RunResult result = run_program(
        dir, as_test_user({"sh", "-c", "exec \"$0\" a.prg 2>&1", binary_for_other_users()}));
    EXPECT_EQ(result.exit_status, 0);
    // Failing to get the lock is only a warning, printed ahead of the banner: the file is still
    // formatted and the exit status stays 0.
    EXPECT_EQ(result.standard_output,
              row.warning + BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " + ONE_IF_ROWS);
    EXPECT_EQ(read_file(dir + "/a.prg"), FORMATTED);
    // In the link row this reads the victim through the link, so it also fails if the link was
    // removed.
    EXPECT_EQ(read_file(dir + "/indent.lck"), "keep me\n");
    EXPECT_EQ(read_file(scratch.file("victim")), "keep me\n");
  }
}

}  // namespace
}  // namespace marqueth_test
