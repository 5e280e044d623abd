// Screen mode: the terminal sequences on standard output, and what a real
// 80 by 25 terminal (a detached tmux pane) shows once the run is over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <sstream>

#include "binary_runner.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

TEST(Screen, ScreenModeClearsPlacesTheNameAndEchoesWithoutLineCount) {
  ScratchDir dir;
  write_file(dir.file("echo.prg"), "if a\r\n  x = 1\r\nendif\r\n");
  RunResult result = run_marqueth(dir.path(), {"echo.prg", "-s"});
  EXPECT_EQ(result.exit_status, 0);
  // "echo.prg" has 8 characters: column 36, which ANSI counts as 37.
  EXPECT_EQ(result.standard_output,
            " Marqueth  Version 1.0 \r\n"
            " dBase Program Indentation  Copyright (c) 2026 the Marqueth developers \r\n"
            "\x1b[0m\x1b[2J\x1b[H"
            "\x1b[1;37H"
            "echo.prg\r\n\r\n\r\n"
            "if a\r\n"
            "   x = 1\r\n"
            "endif\r\n"
            "\r\n\r\n   1 IF's\r\n"
            "   1 ENDFIF's\r\n"
            "   0 DO WHILE's\r\n"
            "   0 ENDDO's\r\n"
            "   0 DO CASE's\r\n"
            "   0 ENDCASE's\r\n");
  EXPECT_EQ(read_file(dir.file("echo.prg")), "if a\r\n   x = 1\r\nendif\r\n");
}

// Column 40 less half the name's length, the half rounded toward zero,
// and never left of column 0.
TEST(Screen, NameStandsAtFortyLessHalfItsLengthAndNeverLeftOfColumnZero) {
  struct Case {
    std::string name;
    const char* cursor;  // row 1 and the column counted from 1
  };
  const Case cases[] = {
      {"a", "\x1b[1;41H"},
      {"ab", "\x1b[1;40H"},
      {"demo1.prg", "\x1b[1;37H"},
      {std::string(79, 'n'), "\x1b[1;2H"},
      {std::string(80, 'n'), "\x1b[1;1H"},
      {std::string(81, 'n'), "\x1b[1;1H"},
      {std::string(82, 'n'), "\x1b[1;1H"},
      {std::string(150, 'n'), "\x1b[1;1H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    ScratchDir dir;
    write_file(dir.file(c.name), "x\r\n");
    RunResult result = run_marqueth(dir.path(), {c.name, "-S"});
    EXPECT_EQ(result.exit_status, 0);
    const std::string heading = BANNER + CLEAR_SCREEN + c.cursor + c.name + "\r\n\r\n\r\n";
    EXPECT_EQ(result.standard_output.substr(0, heading.size()), heading);
  }
}

// A tmux server on a socket of its own, killed when the object goes.
class TmuxServer {
 public:
  TmuxServer() {
    static std::atomic<int> counter{0};
    socket_ = "marqueth-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  }
  ~TmuxServer() {
    shell(command("kill-server") + " >/dev/null 2>&1");
    // The server leaves its socket behind; it is named after ours alone.
    shell("rm -f \"${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/" + socket_ + "\"");
  }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;
  // "tmux -L <socket> <arguments>"
  std::string command(const std::string& arguments) const {
    return "tmux -L " + socket_ + " " + arguments;
  }

 private:
  std::string socket_;
};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Terminal, ScreenModeLeavesNameNumberedTextAndSummaryOnAn80By25Screen) {
  if (shell("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  write_file(dir.file("demo.prg"), "IF A\r\n  X = 1\r\nENDIF\r\n");
  // No status line, so that the pane is the whole 80 by 25 screen.
  write_file(dir.file("tmux.conf"), "set-option -g status off\n");
  TmuxServer tmux;
  // The pane stays open after the run so that its screen can be read.
  const std::string run = "cd '" + dir.path() + "' && '" + marqueth_binary() +
                          "' demo.prg -s -l; " + tmux.command("wait-for -S marqueth-done") +
                          "; sleep 60";
  ASSERT_EQ(shell(tmux.command("-f '" + dir.file("tmux.conf") +
                               "' new-session -d -s demo -x 80 -y 25 \"" + run + "\"")),
            0);
  ASSERT_EQ(shell("timeout 30 " + tmux.command("wait-for marqueth-done")), 0)
      << "the run in tmux did not finish";
  ASSERT_EQ(shell(tmux.command("capture-pane -p -t demo > '" + dir.file("screen.txt") + "'")), 0);
  ASSERT_EQ(shell(tmux.command("display-message -p -t demo '#{pane_width}x#{pane_height}' > '" +
                               dir.file("size.txt") + "'")),
            0);
  ASSERT_EQ(read_file(dir.file("size.txt")), "80x25\n");

  std::string screen = read_file(dir.file("screen.txt"));
  EXPECT_EQ(screen.find("Marqueth"), std::string::npos) << "the banner was not cleared:\n"
                                                        << screen;
  std::vector<std::string> rows = split_lines(screen);
  rows.resize(25);
  const std::vector<std::string> expected = {
      std::string(36, ' ') + "demo.prg",  // column 40 less half of 8
      "",
      "",
      "   1 IF A",
      "   2    X = 1",
      "   3 ENDIF",
      "",
      "",
      "   1 IF's",
      "   1 ENDFIF's",
      "   0 DO WHILE's",
      "   0 ENDDO's",
      "   0 DO CASE's",
      "   0 ENDCASE's",
  };
  for (size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row << " of\n" << screen);
    EXPECT_EQ(rows[row], row < expected.size() ? expected[row] : "");
  }
  EXPECT_EQ(read_file(dir.file("demo.prg")), "IF A\r\n   X = 1\r\nENDIF\r\n");
}

}  // namespace
}  // namespace marqueth_test
