// What a run does with a hostile "indent.xxx" and with permissions: a name
// planted in advance is removed, never written through; the temporary file
// is never readable by more users than the source; a source that is the
// temporary file itself is refused before anything is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "child_process.h"

namespace marqueth_test {
namespace {

// Each test prepares a directory with an awkward "indent.xxx" or particular permission bits, runs
// the binary on a small source, and then looks at both the source and whatever could have been
// harmed. Most go through run_marqueth_until, whose Ending also tells whether the run timed out.
// One starts the binary under strace instead, because the order of system calls cannot be seen
// from the files left behind. The planted name must exist before the run starts, or the test
// proves nothing.
const std::string SOURCE = "if a\r\n x = 1\r\nendif\r\n";
const std::string FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

TEST(Safety, TempNameSymlinkedToAVictimLeavesTheVictimUntouched) {
  ScratchDir dir;
  ScratchDir elsewhere;
  write_file(elsewhere.file("victim.dat"), "precious\n");
  // A known mode lets the check after the run notice permissions changed through the link, which
  // comparing the text alone would miss.
  chmod(elsewhere.file("victim.dat").c_str(), 0640);
  write_file(dir.file("a.prg"), SOURCE);
  ASSERT_EQ(symlink(elsewhere.file("victim.dat").c_str(), dir.file("indent.xxx").c_str()), 0);

  Ending ending = run_marqueth_until(dir.path(), {"a.prg"});
  EXPECT_EQ(ending.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED);
  EXPECT_EQ(read_file(elsewhere.file("victim.dat")), "precious\n");
  EXPECT_EQ(mode_of(elsewhere.file("victim.dat")), 0640);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(Safety, TempNameHardLinkedToAnotherFileLeavesThatFileUntouched) {
  ScratchDir dir;
  write_file(dir.file("other.dat"), "keep me\n");
  write_file(dir.file("a.prg"), SOURCE);
  ASSERT_EQ(link(dir.file("other.dat").c_str(), dir.file("indent.xxx").c_str()), 0);

  Ending ending = run_marqueth_until(dir.path(), {"a.prg"});
  EXPECT_EQ(ending.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED);
  EXPECT_EQ(read_file(dir.file("other.dat")), "keep me\n");
  struct stat status;
  ASSERT_EQ(stat(dir.file("other.dat").c_str(), &status), 0);
  // The file began with two names. One is left only if "indent.xxx" was unlinked; had the run
  // reused the inode and renamed it over a.prg, the count would still be 2.
  EXPECT_EQ(status.st_nlink, 1u);
}

TEST(Safety, TempNameAsFifoNeitherHangsNorLosesTheSource) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE);
  ASSERT_EQ(mkfifo(dir.file("indent.xxx").c_str(), 0644), 0);

  Ending ending = run_marqueth_until(dir.path(), {"a.prg"}, 022, 30);
  // Opening a FIFO for reading or writing alone blocks until the other end is opened, and nothing
  // here opens it. A hang has to end the test here, since the exit status below would then mean
  // nothing.
  ASSERT_FALSE(ending.timed_out) << "the run hung on a FIFO named indent.xxx";
  // Both outcomes are accepted: the FIFO is replaced and the source formatted, or the run gives up
  // with status 1 and the source keeps its text. A mix of the two fails.
  if (ending.exit_status == 0) {
    EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED);
  } else {
    EXPECT_EQ(ending.exit_status, 1);
    EXPECT_EQ(read_file(dir.file("a.prg")), SOURCE);
  }
}

TEST(Safety, TempNameAsDirectoryFailsCleanly) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE);
  ASSERT_EQ(mkdir(dir.file("indent.xxx").c_str(), 0755), 0);
  // With an entry inside, the directory cannot be removed by rmdir either, and the last check
  // shows that its contents survived.
  write_file(dir.file("indent.xxx/inside.txt"), "inside\n");

  Ending ending = run_marqueth_until(dir.path(), {"a.prg"}, 022, 30);
  ASSERT_FALSE(ending.timed_out);
  EXPECT_EQ(ending.exit_status, 1);
  // On Linux unlink reports EISDIR for a directory, while an exclusive create over an existing
  // name reports EEXIST, so the expected number is that of the removal step. It follows the
  // message's line end directly.
  EXPECT_EQ(ending.standard_output, "Cannot open temp file !\r\n" + std::to_string(EISDIR));
  EXPECT_EQ(read_file(dir.file("a.prg")), SOURCE);
  EXPECT_EQ(read_file(dir.file("indent.xxx/inside.txt")), "inside\n");
}

struct ModeCase {
  int source_mode;
  mode_t mask;
  int expected_mode;
};

TEST(Safety, RewrittenFileKeepsTheSourcePermissionBitsWhateverTheUmask) {
  // Expected and source mode agree in each row; the umask is what varies. With 0604 and umask 077
  // a plain create would give 0600, and with 0666 and 022 it would give 0644, so both rows fail if
  // the umask has the last word.
  const ModeCase cases[] = {
      {0600, 022, 0600},  // private stays private
      {0644, 022, 0644},  // the usual case keeps its mode
      {0666, 022, 0666},  // the umask does not narrow it
      {0600, 000, 0600},  // an open umask widens nothing
      {0755, 022, 0755},  // execute bits are carried over
      {0640, 027, 0640}, {0604, 077, 0604},
  };
  for (const ModeCase& row : cases) {
    // These numbers print in decimal: 0600 appears as 384 and umask 022 as 18.
    SCOPED_TRACE("source mode " + std::to_string(row.source_mode) + ", umask " +
                 std::to_string(row.mask));
    ScratchDir dir;
    write_file(dir.file("a.prg"), SOURCE);
    ASSERT_EQ(chmod(dir.file("a.prg").c_str(), static_cast<mode_t>(row.source_mode)), 0);
    Ending ending = run_marqueth_until(dir.path(), {"a.prg"}, row.mask);
    EXPECT_EQ(ending.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED);
    EXPECT_EQ(mode_of(dir.file("a.prg")), row.expected_mode);
  }
}

// The temporary file's modes while it is written, as the program sets them:
// it is created for its owner only, given the source's owner, and only then
// the source's mode.
TEST(Safety, TempFileIsNeverMoreReadableThanTheSourceWhileWritten) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to watch the run";
  struct Row {
    int source_mode;
    mode_t mask;
    // Kept as text because it is searched for in the log, where strace prints modes in octal with
    // a leading zero.
    const char* expected_fchmod;
  };
  // Umask 000 hides nothing: a temporary file created with a wide mode would really be open to
  // others in those rows.
  const Row rows[] = {{0600, 000, "0600"}, {0644, 022, "0644"}, {0640, 000, "0640"}};
  for (const Row& row : rows) {
    SCOPED_TRACE("source mode " + std::to_string(row.source_mode));
    ScratchDir dir;
    write_file(dir.file("a.prg"), SOURCE);
    chmod(dir.file("a.prg").c_str(), static_cast<mode_t>(row.source_mode));
    // The log lies beside the scratch directory, not in it, so the run's directory holds nothing
    // extra and the log has to be deleted by hand.
    std::string log = dir.path() + ".strace";
    // Leak detection is switched off because LeakSanitizer does not work under ptrace, which
    // strace uses. The filter keeps the calls that create a file, change its owner or mode, or
    // write.
    Ending ending = finish(start_program(
        dir.path(),
        {"strace", "-f", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", log, "-e",
         "trace=openat,open,creat,fchown,fchmod,chmod,fchmodat,write", marqueth_binary(), "a.prg"},
        "/dev/null", row.mask));
    std::string trace = read_file(log);
    // Deleted before the first assertion, which could otherwise return early and leave the log
    // behind.
    unlink(log.c_str());
    ASSERT_EQ(ending.exit_status, 0) << trace;

    // The create: exclusive, not through a link, owner only.
    size_t create = trace.find("\"indent.xxx\", O_RDWR|O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC, 0600)");
    // The searches below start at this offset, so calls made before the create do not count.
    ASSERT_NE(create, std::string::npos) << trace;
    // Given the source's owner, then its mode once, before any text is written.
    size_t owner = trace.find("fchown(", create);
    ASSERT_NE(owner, std::string::npos) << trace;
    size_t widen = trace.find("fchmod(", create);
    // The log lists calls in order, so a smaller offset is an earlier call. A missing fchmod gives
    // npos, the largest value, and would pass here; the next assertion catches that.
    EXPECT_LT(owner, widen);
    ASSERT_NE(widen, std::string::npos) << trace;
    // Starting one past the first match looks for a second fchmod, which would mean that the file
    // had some other mode for a while.
    EXPECT_EQ(trace.find("fchmod(", widen + 1), std::string::npos) << trace;
    EXPECT_NE(trace.find(std::string(", ") + row.expected_fchmod + ")", widen), std::string::npos)
        << trace.substr(widen, 40);
    // This matches a write to any descriptor, standard output included, so the mode must be set
    // before any output after the create.
    size_t first_write = trace.find("write(", create);
    EXPECT_LT(widen, first_write);
    EXPECT_EQ(mode_of(dir.file("a.prg")), row.source_mode);
  }
}

TEST(Safety, SourceThatIsTheTempFileIsRefusedUntouched) {
  ScratchDir dir;
  mkdir(dir.file("sub").c_str(), 0755);
  const std::string temp_content = "if a\r\nx\r\nendif\r\n";
  struct Row {
    const char* description;
    std::string name;
  };
  // The rows reach one file by different routes. A hard link cannot be recognised by comparing
  // names or resolving paths, only by device and inode number.
  const Row rows[] = {
      {"a symbolic link to it", "link.prg"},
      {"a hard link to it", "hard.prg"},
      {"its name with ./", "./indent.xxx"},
      {"a path through a subdirectory", "sub/../indent.xxx"},
      {"its full path", dir.file("indent.xxx")},
      {"a link in a subdirectory", "sub/up.prg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.description);
    // symlink and link fail if the name exists, so the links of the row before go first. In the
    // first pass there are none and the failed unlinks do not matter.
    unlink(dir.file("link.prg").c_str());
    unlink(dir.file("hard.prg").c_str());
    unlink(dir.file("sub/up.prg").c_str());
    // Comes before the links because a hard link needs an existing file.
    write_file(dir.file("indent.xxx"), temp_content);
    ASSERT_EQ(symlink("indent.xxx", dir.file("link.prg").c_str()), 0);
    ASSERT_EQ(link(dir.file("indent.xxx").c_str(), dir.file("hard.prg").c_str()), 0);
    ASSERT_EQ(symlink("../indent.xxx", dir.file("sub/up.prg").c_str()), 0);

    Ending ending = run_marqueth_until(dir.path(), {row.name});
    EXPECT_EQ(ending.exit_status, 1);
    // The message is the whole output, so the refusal comes before any banner.
    EXPECT_EQ(ending.standard_output, "Source file is the temp file !\r\n");
    EXPECT_EQ(read_file(dir.file("indent.xxx")), temp_content);
    // A full path must not be joined to the directory a second time, so that row reads the plain
    // name. The others read through the name given to the run, which also shows that the links
    // still lead to the text.
    EXPECT_EQ(read_file(dir.file(row.name[0] == '/' ? "indent.xxx" : row.name)), temp_content);
  }
}

}  // namespace
}  // namespace marqueth_test
