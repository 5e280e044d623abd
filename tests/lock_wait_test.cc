// Word on standard error when another run holds the directory for long.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

// A shell that holds the directory's lock for `seconds` from before the
// run starts (the file "held" says the lock is taken), then runs marqueth.
RunResult run_while_held(const ScratchDir& dir, const std::string& seconds) {
  std::string script = "flock . sh -c 'touch held; sleep " + seconds +
                       "' & while [ ! -e held ]; do sleep 0.01; done; '" + MARQUETH_BINARY +
                       "' --quiet a.prg; status=$?; wait; exit $status";
  return run_program(dir.path(), {"sh", "-c", script});
}

bool have_flock() { return shell("command -v flock >/dev/null") == 0; }

TEST(LockWait, AWaitOfMoreThanASecondIsToldOnce) {
  if (!have_flock()) GTEST_SKIP() << "no flock(1) on this machine";
  ScratchDir dir;
  write_file(dir.file("a.prg"), "if a\r\nx\r\nendif\r\n");
  RunResult result = run_while_held(dir, "2");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "Waiting for another run in this directory to finish ...\n");
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\n   x\r\nendif\r\n");
}

TEST(LockWait, AShortWaitIsNotTold) {
  if (!have_flock()) GTEST_SKIP() << "no flock(1) on this machine";
  ScratchDir dir;
  write_file(dir.file("a.prg"), "if a\r\nx\r\nendif\r\n");
  auto start = std::chrono::steady_clock::now();
  RunResult result = run_while_held(dir, "0.4");
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
  // The run did wait for the holder.
  EXPECT_GE(waited, std::chrono::milliseconds(350));
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\n   x\r\nendif\r\n");
}

}  // namespace
}  // namespace marqueth_test
