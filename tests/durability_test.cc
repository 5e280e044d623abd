// What makes a finished run last and keeps other people's edits: the
// directories are synced after the rename, a source saved during the run is
// not replaced, and a signal while the copy beside a source on another file
// system is made leaves no copy behind. strace watches the calls, widens
// the window of the final sync and delivers the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "binary_runner.h"
#include "child_process.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

const std::string SOURCE = "if a\r\n x = 1\r\nendif\r\n";
const std::string FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) == nullptr ? path : resolved;
}

// Where the first line of `trace` that starts a call `call` and holds
// `text` begins, or npos.
size_t line_with(const std::string& trace, const std::string& call, const std::string& text) {
  for (size_t start = 0; start < trace.size();) {
    size_t end = trace.find('\n', start);
    if (end == std::string::npos) end = trace.size();
    std::string line = trace.substr(start, end - start);
    size_t at = line.find(call);
    if (at != std::string::npos && line.find(text, at) != std::string::npos) return start;
    start = end + 1;
  }
  return std::string::npos;
}

// strace's command line around marqueth: children followed, quiet, no leak
// check (ptrace is strace's), the log in `log`.
std::vector<std::string> under_strace(const std::string& log, const std::vector<std::string>& what,
                                      const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"strace", "-f", "-qq", "-y", "-E", "ASAN_OPTIONS=detect_leaks=0",
                                "-o",     log};
  argv.insert(argv.end(), what.begin(), what.end());
  argv.push_back(marqueth_binary());
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

TEST(Durability, DirectoriesAreSyncedAfterTheRename) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to watch the run";
  struct Row {
    const char* description;
    const char* name;  // from "work"
    std::vector<std::string> synced;
  };
  const Row rows[] = {
      {"source in the current directory", "a.prg", {"work"}},
      {"source in another directory", "../data/a.prg", {"data", "work"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.description);
    ScratchDir dir;
    ASSERT_EQ(mkdir(dir.file("work").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
    std::string source = dir.file(row.name[0] == '.' ? "data/a.prg" : "work/a.prg");
    write_file(source, SOURCE);
    std::string log = dir.file("strace.log");
    Ending ending = finish(start_program(
        dir.file("work"), under_strace(log, {"-e", "trace=fsync,rename"}, {row.name})));
    std::string trace = read_file(log);
    ASSERT_EQ(ending.exit_status, 0) << trace;
    EXPECT_EQ(read_file(source), FORMATTED);
    size_t rename = trace.find("rename(\"indent.xxx\"");
    ASSERT_NE(rename, std::string::npos) << trace;
    for (const std::string& synced : row.synced) {
      std::string call = "<" + real_path(dir.file(synced)) + ">) = 0";
      size_t sync = trace.find(call, rename);
      EXPECT_NE(sync, std::string::npos) << "no fsync of " << synced << " after the rename\n"
                                         << trace;
    }
  }
}

// A large text is sent to the disk while it is written, in steps, each
// before the final sync of indent.xxx, which comes before its rename, and
// the text comes out whole.
TEST(Durability, LargeTextIsSentToTheDiskBeforeTheFinalSync) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to watch the run";
  ScratchDir dir;
  std::string source;
  std::string formatted;
  for (int i = 0; i < 1000000; ++i) {  // 22 MB
    source += SOURCE;
    formatted += FORMATTED;
  }
  write_file(dir.file("a.prg"), source);
  std::string log = dir.file("strace.log");
  Ending ending = finish(start_program(
      dir.path(), under_strace(log, {"-e", "trace=sync_file_range,fsync,rename"}, {"a.prg"})));
  std::string trace = read_file(log);
  ASSERT_EQ(ending.exit_status, 0) << trace;
  EXPECT_TRUE(read_file(dir.file("a.prg")) == formatted) << "the formatted text is not whole";
  size_t first = trace.find("sync_file_range(");
  size_t second = trace.find("sync_file_range(", first + 1);
  // strace -y names the descriptor's file: the sync of indent.xxx itself.
  size_t sync = line_with(trace, "fsync(", "<" + real_path(dir.path()) + "/indent.xxx>) = 0");
  size_t rename = trace.find("rename(\"indent.xxx\"");
  ASSERT_NE(second, std::string::npos) << "fewer than two steps sent to the disk\n" << trace;
  ASSERT_NE(sync, std::string::npos) << "no fsync of indent.xxx\n" << trace;
  ASSERT_NE(rename, std::string::npos) << trace;
  EXPECT_NE(trace.find("indent.xxx", first), std::string::npos) << trace;
  EXPECT_LT(second, sync) << "the steps come after the final sync\n" << trace;
  EXPECT_LT(sync, rename) << "indent.xxx is renamed before it is synced\n" << trace;
}

// The text is in place when the directory's sync fails: the run says so on
// standard error, after the summary, and still ends with status 0.
TEST(Durability, DirectoryThatCannotBeSyncedIsReportedOnStandardError) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to fail the sync";
  ScratchDir dir;
  write_file(dir.file("a.prg"), SOURCE);
  std::string log = dir.file("strace.log");
  // The second fsync is the directory's, after the file's own; standard
  // error joins standard output to show the order.
  RunResult result =
      run_program(dir.path(), {"strace", "-f", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o",
                               log, "-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=2",
                               "sh", "-c", "exec \"$0\" a.prg 2>&1", marqueth_binary()});
  std::string trace = read_file(log);
  ASSERT_NE(trace.find("(INJECTED)"), std::string::npos) << trace;
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output,
            BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " + ONE_IF_ROWS +
                "marqueth: a.prg: the directory was not synced: Input/output error\n");
  EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

// The final sync of "indent.xxx" is held for a second and a half; meanwhile
// the test changes the source as an editor would.
TEST(Durability, SourceChangedDuringTheRunIsNotReplaced) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to delay the sync";
  const std::string edited = "if b\r\n y = 2\r\nendif\r\n";  // the same size as SOURCE
  struct Row {
    const char* description;
    const char* edit;  // a shell command run in the directory
    bool source_remains;
  };
  const Row rows[] = {
      {"saved in place with the same size", "printf 'if b\\r\\n y = 2\\r\\nendif\\r\\n' > a.prg",
       true},
      {"saved by an editor that renames a new file over it",
       "printf 'if b\\r\\n y = 2\\r\\nendif\\r\\n' > a.new && mv a.new a.prg", true},
      {"deleted", "rm a.prg", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.description);
    ScratchDir dir;
    ASSERT_EQ(mkdir(dir.file("work").c_str(), 0755), 0);
    write_file(dir.file("work/a.prg"), SOURCE);
    std::string output = dir.file("run.out");
    Child child = start_program(
        dir.file("work"),
        under_strace(dir.file("strace.log"),
                     {"-e", "trace=fsync", "-e", "inject=fsync:delay_enter=1500000:when=1"},
                     {"a.prg"}),
        output);
    // The text is all in "indent.xxx" once the run is in the delayed sync.
    Ending ending;
    bool ended = false;
    while (!(ended = child_ended(child, ending)) &&
           whole_file(dir.file("work/indent.xxx")) != FORMATTED) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(ended) << "the run ended before the source could be changed";
    ASSERT_EQ(shell("cd '" + dir.file("work") + "' && " + row.edit), 0);
    ending = finish(child);
    EXPECT_EQ(ending.exit_status, 1);
    EXPECT_EQ(ending.standard_output, BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " +
                                          ONE_IF_ROWS + "File changed while formatting !\r\n");
    if (row.source_remains) {
      EXPECT_EQ(read_file(dir.file("work/a.prg")), edited);
    } else {
      EXPECT_FALSE(file_exists(dir.file("work/a.prg")));
    }
    EXPECT_FALSE(file_exists(dir.file("work/indent.xxx")));
  }
}

// Runs a.prg in `work` under strace with the `which`-th fsync held for a
// second and a half; once `ready` holds, `change` (a shell command in
// `work`) is run during that sync. The run's ending comes back.
template <typename Ready>
Ending change_during_sync(const ScratchDir& dir, const std::string& work, const char* which,
                          Ready ready, const std::string& change) {
  Child child =
      start_program(work,
                    under_strace(dir.file("strace.log"),
                                 {"-e", "trace=fsync", "-e",
                                  std::string("inject=fsync:delay_enter=1500000:when=") + which},
                                 {"a.prg"}),
                    dir.file("run.out"));
  Ending ending;
  bool ended = false;
  while (!(ended = child_ended(child, ending)) && !ready()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(ended) << "the run ended before the change could be made";
  if (ended) return ending;
  EXPECT_EQ(shell("cd '" + work + "' && " + change), 0);
  return finish(child);
}

// Another run's "indent.xxx" (one that took no lock) stands in the name
// when this run comes to its rename: it is not renamed over the source,
// which stays as it was, and the other file stays too.
TEST(Durability, TempFileThatIsNoLongerOursIsNotRenamed) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to delay the sync";
  ScratchDir dir;
  const std::string work = dir.file("work");
  ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
  write_file(work + "/a.prg", SOURCE);
  Ending ending = change_during_sync(
      dir, work, "1", [&] { return whole_file(work + "/indent.xxx") == FORMATTED; },
      "rm indent.xxx && printf 'theirs\\r\\n' > indent.xxx");
  EXPECT_EQ(ending.exit_status, 1);
  EXPECT_EQ(ending.standard_output, BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " +
                                        ONE_IF_ROWS + "Cannot replace file !\r\n116");
  EXPECT_EQ(read_file(work + "/a.prg"), SOURCE);
  EXPECT_EQ(read_file(work + "/indent.xxx"), "theirs\r\n");
}

// A source on another file system gets a copy beside it, synced before its
// rename: a source saved during that sync is looked at again and kept.
TEST(Durability, SourceChangedWhileItsCopyIsMadeIsNotReplaced) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to delay the sync";
  ScratchDir dir;
  const std::string work = dir.file("work");
  ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("elsewhere").c_str(), 0755), 0);
  TmpfsMount mount(dir.file("elsewhere"), "1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  write_file(dir.file("elsewhere/a.prg"), SOURCE);
  ASSERT_EQ(symlink("../elsewhere/a.prg", (work + "/a.prg").c_str()), 0);
  // The first sync is indent.xxx's, the second the copy's.
  auto copy_made = [&] {
    return shell("cd '" + dir.file("elsewhere") +
                 "' && for f in .indent.*; do cmp -s \"$f\" ../work/indent.xxx || exit 1; done "
                 "&& test -n \"$(ls -A | grep '^\\.indent\\.')\"") == 0;
  };
  Ending ending = change_during_sync(
      dir, work, "2", copy_made, "printf 'if b\\r\\n y = 2\\r\\nendif\\r\\n' > ../elsewhere/a.prg");
  EXPECT_EQ(ending.exit_status, 1);
  EXPECT_EQ(ending.standard_output, BANNER + WORKING_NOTICE + "\r\n\r\n   3 lines in a.prg " +
                                        ONE_IF_ROWS + "File changed while formatting !\r\n");
  EXPECT_EQ(read_file(dir.file("elsewhere/a.prg")), "if b\r\n y = 2\r\nendif\r\n");
  EXPECT_EQ(listing(dir.file("elsewhere")), "a.prg ");
  EXPECT_FALSE(file_exists(work + "/indent.xxx"));
}

// The rename into place fails with EXDEV, as across file systems, so the
// text is copied into a new file beside the source; SIGINT arrives as that
// file is created.
TEST(Durability, SignalWhileTheCopyBesideTheSourceIsMadeLeavesNoCopy) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to deliver the signal";
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("work").c_str(), 0755), 0);
  const std::string exdev = "inject=rename:error=EXDEV:when=1";
  // Which openat makes the copy: counted in a run without the signal.
  write_file(dir.file("work/a.prg"), SOURCE);
  Ending counted = finish(start_program(
      dir.file("work"),
      under_strace(dir.file("count.log"), {"-e", "trace=openat,rename", "-e", exdev}, {"a.prg"})));
  ASSERT_EQ(counted.exit_status, 0);
  ASSERT_EQ(read_file(dir.file("work/a.prg")), FORMATTED);
  std::string trace = read_file(dir.file("count.log"));
  size_t copy = trace.find(".indent.");
  ASSERT_NE(copy, std::string::npos) << trace;
  int openat_number = 0;
  for (size_t at = trace.find("openat("); at != std::string::npos && at < copy;
       at = trace.find("openat(", at + 1)) {
    ++openat_number;
  }

  write_file(dir.file("work/a.prg"), SOURCE);
  Ending ending = finish(start_program(
      dir.file("work"),
      under_strace(dir.file("signal.log"),
                   {"-e", "trace=openat,rename", "-e", exdev, "-e",
                    "inject=openat:signal=SIGINT:when=" + std::to_string(openat_number)},
                   {"a.prg"})));
  std::string signal_trace = read_file(dir.file("signal.log"));
  ASSERT_NE(signal_trace.find(".indent."), std::string::npos) << signal_trace;
  EXPECT_EQ(ending.signal_number, SIGINT) << signal_trace;
  EXPECT_EQ(read_file(dir.file("work/a.prg")), SOURCE);
  EXPECT_EQ(shell("test -z \"$(ls -A '" + dir.file("work") + "' | grep -v -x a.prg)\""), 0)
      << "left beside the source: " << signal_trace;
}

}  // namespace
}  // namespace marqueth_test
