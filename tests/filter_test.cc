// The filter for editors, "-": standard input to standard output, and a
// real editor and a real git hook using the tool as the README shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "binary_runner.h"
#include "child_process.h"

namespace marqueth_test {
namespace {

const char* const UNFORMATTED = "if a\r\n  x = 1\r\nendif\r\n";
const char* const FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

std::string path_with_marqueth() { return std::string(MARQUETH_BUILD_DIR) + ":" + getenv("PATH"); }

bool have(const std::string& tool) { return shell("command -v " + tool + " >/dev/null") == 0; }

TEST(Filter, WritesOnlyTheFormattedTextAndNoFile) {
  ScratchDir dir;
  RunResult result = run_marqueth_on_input(dir.path(), {"-"}, UNFORMATTED);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output, FORMATTED);
  EXPECT_EQ(result.standard_error, "");
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(Filter, TakesTheSwitchesAndOptionsButShowsNothingElse) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{"-", "-C"}, "IF A\r\n   X = 1\r\nENDIF\r\n"},
      {{"-", "-s", "-l", "+B"}, "\r\nif a\r\n   x = 1\r\nendif\r\n\r\n"},
      {{"--quiet", "-", "--eol=lf"}, "if a\n   x = 1\nendif\n"},
      {{"-", "--eol=keep"}, FORMATTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScratchDir dir;
    RunResult result = run_marqueth_on_input(dir.path(), c.arguments, UNFORMATTED);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, c.expected);
  }
  ScratchDir dir;
  EXPECT_EQ(
      run_marqueth_on_input(dir.path(), {"-", "--eol=keep"}, "if a\nx\nendif\n").standard_output,
      "if a\n   x\nendif\n");
}

TEST(Filter, BlockErrorsGoToStandardErrorOnly) {
  ScratchDir dir;
  RunResult result = run_marqueth_on_input(dir.path(), {"-"}, "endif\r\nx\r\n");
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.standard_output, "endif\r\nx\r\n");
  EXPECT_EQ(result.standard_error, "<stdin>:1: ENDIF without IF\n");
}

// Text the reading would lose bytes of comes back byte for byte, large or
// small, so that an editor's buffer keeps it.
TEST(Filter, TextThatCannotBeFormattedWithoutLossComesBackUnchanged) {
  struct Case {
    std::string input;
    std::string reason;
  };
  const Case cases[] = {
      {"if a\rx\r\nendif\r\n",
       "<stdin>: Cannot format without loss !\n<stdin>:1: carriage return without line feed\n"},
      {repeat("if a\r\n  x\r\nendif\r\n", 30000) + std::string("y\0\r\n", 4),
       "<stdin>: Cannot format without loss !\n<stdin>:90001: zero byte\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ScratchDir dir;
    RunResult result = run_marqueth_on_input(dir.path(), {"-", "-C"}, c.input);
    EXPECT_EQ(result.exit_status, 4);
    EXPECT_TRUE(result.standard_output == c.input);
    EXPECT_EQ(result.standard_error, c.reason);
  }
}

// Whatever fails on the way, standard output gets the input back byte for
// byte: a memory file that cannot be made for the input (no descriptor
// left) or for the result, a write of the held input that fails after its
// first part (the rest is passed through as it is read), or of the result.
TEST(Filter, InputThatCannotBeHeldOrFormattedComesBackWhole) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to fail the calls";
  struct Case {
    const char* fault;
    const char* reason;
  };
  const Case cases[] = {
      {"memfd_create:error=EMFILE", "<stdin>: Cannot open temp file ! 24\n"},
      {"memfd_create:error=EMFILE:when=2", "<stdin>: Cannot open temp file ! 24\n"},
      {"write:error=ENOSPC:when=1", "<stdin>: Cannot write temp file ! 28\n"},
      {"write:error=ENOSPC:when=3", "<stdin>: Cannot write temp file ! 28\n"},
      {"write:error=ENOSPC:when=8", "<stdin>: Cannot write temp file ! 28\n"},
  };
  // Several times the 64 KiB chunks in which the input is held: seven
  // writes hold it, and the eighth is the first of the result.
  const std::string input = repeat(UNFORMATTED, 20000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchDir dir;
    write_file(dir.file("in.prg"), input);
    RunResult result = run_program(
        dir.path(), {"sh", "-c",
                     "exec strace -f -qq -o trace.log -E ASAN_OPTIONS=detect_leaks=0 -e "
                     "trace=memfd_create,write -e inject=" +
                         std::string(c.fault) + " \"$0\" - < in.prg",
                     marqueth_binary()});
    ASSERT_NE(read_file(dir.file("trace.log")).find("(INJECTED)"), std::string::npos);
    EXPECT_EQ(result.exit_status, 4);
    EXPECT_TRUE(result.standard_output == input)
        << "standard output is " << result.standard_output.size() << " bytes, not " << input.size();
    EXPECT_EQ(result.standard_error, c.reason);
  }
}

// A directory as standard input cannot be read: nothing was read, so
// nothing comes back, and the reason is on standard error.
TEST(Filter, UnreadableInputGivesTheInputBackAndTheReason) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
  RunResult result = run_program(
      dir.path(), {"sh", "-c", std::string("exec '") + MARQUETH_BINARY + "' - < folder"});
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_EQ(result.standard_output, "");
  EXPECT_EQ(result.standard_error, "<stdin>: Cannot read file ! 21\n");
}

// The README's vim command, run on a real buffer: a DOS one, and a Unix one
// in a vim that takes every file as Unix text ('fileformats' unix), where a
// carriage return that came back would stand in the buffer as ^M. vim gives
// the buffer's file name for %, whose .editorconfig then counts (a step of
// 2 in the harbour dialect).
TEST(Filter, VimFiltersABufferThroughIt) {
  if (!have("vim")) GTEST_SKIP() << "no vim on this machine";
  ScratchDir dir;
  auto vim = [&dir](const std::string& command, const std::string& file) {
    return shell("cd '" + dir.path() + "' && PATH='" + path_with_marqueth() +
                 "' vim -Es -u NONE -i NONE -N -c '" + command + "' -c wq " + file);
  };
  const char* const readme_command = "%!marqueth --eol=keep --assume-filename=% - 2>/dev/null";
  write_file(dir.file("a.prg"), UNFORMATTED);
  EXPECT_EQ(vim(readme_command, "a.prg"), 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), FORMATTED);
  write_file(dir.file("u.prg"), "if a\n  x = 1\nendif\n");
  EXPECT_EQ(vim(std::string("set ffs=unix' -c '") + readme_command, "u.prg"), 0);
  EXPECT_EQ(read_file(dir.file("u.prg")), "if a\n   x = 1\nendif\n");
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  if (!MARQUETH_EDITORCONFIG) return;
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  write_file(dir.file("sub/.editorconfig"), "root = true\n[*.prg]\nindent_size = 2\n");
  write_file(dir.file("sub/b.prg"), "function f\nreturn nil\n");
  EXPECT_EQ(vim("%!marqueth --dialect=harbour --assume-filename=% - 2>/dev/null", "sub/b.prg"), 0);
  // vim writes the buffer with its own (LF) line ends.
  EXPECT_EQ(read_file(dir.file("sub/b.prg")), "function f\n  return nil\n");
}

// The hook in contrib/, installed in a real repository: a commit with an
// unformatted staged file is refused, the formatted one goes through, and
// the staged text is what counts.
TEST(Filter, PreCommitHookRefusesAnUnformattedStagedFile) {
  if (!have("git")) GTEST_SKIP() << "no git on this machine";
  ScratchDir dir;
  std::string hook = std::string(MARQUETH_SOURCE_DIR) + "/contrib/pre-commit";
  std::string in_repo = "cd '" + dir.path() + "' && export PATH='" + path_with_marqueth() + "' && ";
  ASSERT_EQ(shell(in_repo +
                  "git init -q . && git config user.email t@example.com && "
                  "git config user.name t && cp '" +
                  hook + "' .git/hooks/pre-commit && chmod +x .git/hooks/pre-commit"),
            0);
  ASSERT_EQ(mkdir(dir.file("src").c_str(), 0755), 0);
  write_file(dir.file("src/a.prg"), UNFORMATTED);
  write_file(dir.file("notes.txt"), "  not dBase\n");
  EXPECT_NE(shell(in_repo + "git add . && git commit -q -m first 2>/dev/null"), 0);
  EXPECT_NE(shell(in_repo + "git rev-parse -q --verify HEAD >/dev/null"), 0);
  // Formatted in the working tree but not staged: still refused.
  write_file(dir.file("src/a.prg"), FORMATTED);
  EXPECT_NE(shell(in_repo + "git commit -q -m first 2>/dev/null"), 0);
  EXPECT_EQ(shell(in_repo + "git add src/a.prg && git commit -q -m first"), 0);
  EXPECT_EQ(shell(in_repo + "git rev-parse -q --verify HEAD >/dev/null"), 0);
  // An LF file formatted with LF line ends passes too.
  write_file(dir.file("src/b.prg"), "if b\n   y\nendif\n");
  EXPECT_EQ(shell(in_repo + "git add src/b.prg && git commit -q -m second"), 0);
}

}  // namespace
}  // namespace marqueth_test
