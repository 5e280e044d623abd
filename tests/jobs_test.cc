// --jobs: several files formatted at once give what they give one after
// another, byte for byte and message for message, in the order named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

// Forty files: well formed, badly indented, with block errors, lossy, a
// directory and a missing name among them; `harbour` ones in that dialect.
std::vector<std::string> make_tree(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (int index = 0; index < 40; ++index) {
    std::string name = "f" + std::to_string(index) + ".prg";
    std::string text;
    switch (index % 5) {
      case 0:
        text = repeat("if a\r\n  x = " + std::to_string(index) + "\r\nendif\r\n", index + 1);
        break;
      case 1:
        text = "do while x\r\nskip\r\nendif\r\n";  // block errors on standard error
        break;
      case 2:
        text =
            "text\r\n  kept\r\nendtext\r\n" + repeat("do case\r\ncase b\r\ny\r\nendcase\r\n", 200);
        break;
      case 3:
        text = index == 13 ? std::string("if a\r\nx\rendif\r\n") : "FUNCTION f()\r\nRETURN 1\r\n";
        break;
      default:
        text = "";
    }
    if (index == 24) {
      mkdir(dir.file(name).c_str(), 0755);
    } else if (index != 34) {
      write_file(dir.file(name), text);
    }
    names.push_back(name);
  }
  return names;
}

std::string names_in(const ScratchDir& dir) {
  RunResult listed = run_program(dir.path(), {"ls", "-A"});
  return listed.standard_output;
}

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST(Jobs, ManyFilesAtOnceGiveWhatTheyGiveInTurn) {
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"-l", "+B"}, {"--dialect=harbour", "--quiet"}}) {
    ScratchDir in_turn;
    ScratchDir at_once;
    std::vector<std::string> names = make_tree(in_turn);
    make_tree(at_once);
    RunResult one = run_marqueth(in_turn.path(), with(with(names, options), {"--jobs=1"}));
    RunResult many = run_marqueth(at_once.path(), with(with(names, options), {"--jobs=6"}));
    EXPECT_EQ(one.exit_status, 4);  // --jobs is a long option: a failed file gives 4
    EXPECT_EQ(many.exit_status, one.exit_status);
    EXPECT_EQ(many.standard_output, one.standard_output);
    EXPECT_EQ(many.standard_error, one.standard_error);
    EXPECT_NE(one.standard_error.find("f34.prg: Cannot open file ! 2"), std::string::npos);
    for (const std::string& name : names) {
      if (name == "f24.prg") continue;
      EXPECT_EQ(read_file(at_once.file(name)), read_file(in_turn.file(name))) << name;
    }
    // The same files stand in both directories, and no temporary file.
    EXPECT_EQ(names_in(at_once), names_in(in_turn));
    EXPECT_FALSE(file_exists(at_once.file("indent.xxx")));
    for (int slot = 1; slot < 6; ++slot) {
      EXPECT_FALSE(file_exists(at_once.file("indent.xxx." + std::to_string(slot))));
    }
  }
}

// The files do run at once: the run makes a worker for each job.
TEST(Jobs, TheFilesAreSharedOutAmongWorkers) {
  if (shell("command -v strace >/dev/null") != 0) GTEST_SKIP() << "no strace on this machine";
  ScratchDir dir;
  std::vector<std::string> names = make_tree(dir);
  // LeakSanitizer cannot run under strace: it would end the run with 1.
  std::vector<std::string> argv = {"strace",
                                   "-f",
                                   "-E",
                                   "ASAN_OPTIONS=detect_leaks=0",
                                   "-e",
                                   "trace=none",
                                   "-e",
                                   "signal=none",
                                   "-o",
                                   dir.file("trace"),
                                   MARQUETH_BINARY,
                                   "--jobs=4",
                                   "--quiet"};
  RunResult result = run_program(dir.path(), with(argv, names));
  EXPECT_EQ(result.exit_status, 4);
  std::string trace = read_file(dir.file("trace"));
  EXPECT_NE(trace.find("exited with 0"), std::string::npos) << trace;
  size_t workers = 0;
  for (size_t at = trace.find("exited with 0"); at != std::string::npos;
       at = trace.find("exited with 0", at + 1)) {
    ++workers;
  }
  EXPECT_EQ(workers, 4u) << trace;
}

TEST(Jobs, OneJobAndABadCountAreTheRunAsItWas) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), "if a\r\nx\r\nendif\r\n");
  EXPECT_EQ(run_marqueth(dir.path(), {"--jobs=0", "a.prg"}).exit_status, 2);
  EXPECT_EQ(run_marqueth(dir.path(), {"--jobs=x", "a.prg"}).exit_status, 2);
  EXPECT_EQ(run_marqueth(dir.path(), {"--jobs=1", "a.prg", "a.prg"}).exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), "if a\r\n   x\r\nendif\r\n");
}

}  // namespace
}  // namespace marqueth_test
