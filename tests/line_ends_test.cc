// Which line ends the formatted text gets, through the real binary: in the
// harbour dialect each file keeps its own (most of its lines decide, a tie
// goes to the first line), unless .editorconfig's end_of_line or --eol
// says otherwise, --eol winning; the dBase dialect writes DOS text unless
// --eol says otherwise, and reads no end_of_line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "child_process.h"

namespace marqueth_test {
namespace {

struct LineEndCase {
  const char* what;
  std::vector<std::string> options;
  const char* editorconfig;  // nullptr: none
  std::string source;
  std::string expected;
};

const LineEndCase CASES[] = {
    {"harbour, LF stays LF",
     {"--dialect=harbour"},
     nullptr,
     "if a\nx\nendif\n",
     "if a\n   x\nendif\n"},
    {"harbour, CR LF stays CR LF",
     {"--dialect=harbour"},
     nullptr,
     "if a\r\nx\r\nendif\r\n",
     "if a\r\n   x\r\nendif\r\n"},
    {"harbour, mixed: most lines LF",
     {"--dialect=harbour"},
     nullptr,
     "if a\r\nx\nendif\n",
     "if a\n   x\nendif\n"},
    {"harbour, mixed: most lines CR LF",
     {"--dialect=harbour"},
     nullptr,
     "if a\nx\r\nendif\r\n",
     "if a\r\n   x\r\nendif\r\n"},
    {"harbour, mixed: the first line and most lines LF",
     {"--dialect=harbour"},
     nullptr,
     "if a\nx\r\nendif\n",
     "if a\n   x\nendif\n"},
    {"harbour, mixed: a tie after a first line in LF",
     {"--dialect=harbour"},
     nullptr,
     "if a\nx\r\nendif",
     "if a\n   x\nendif"},
    {"harbour, LF up to a Ctrl-Z",
     {"--dialect=harbour"},
     nullptr,
     "if a\nx\nendif\n\x1a",
     "if a\n   x\nendif\n"},
    {"harbour, mixed: a tie goes to the first line",
     {"--dialect=harbour"},
     nullptr,
     "if a\r\nx\nendif",
     "if a\r\n   x\r\nendif"},
    {"harbour, no line end at all",
     {"--dialect=harbour", "+B"},
     nullptr,
     "if a ; endif",
     "\nif a ; endif"},
    {"harbour, end_of_line = crlf",
     {"--dialect=harbour"},
     "[*.prg]\nend_of_line = crlf\n",
     "if a\nx\nendif\n",
     "if a\r\n   x\r\nendif\r\n"},
    {"harbour, end_of_line = lf",
     {"--dialect=harbour"},
     "[*]\nend_of_line = lf\n",
     "if a\r\nx\r\nendif\r\n",
     "if a\n   x\nendif\n"},
    {"harbour, end_of_line = cr is passed over",
     {"--dialect=harbour"},
     "[*]\nend_of_line = cr\n",
     "if a\nx\nendif\n",
     "if a\n   x\nendif\n"},
    {"harbour, end_of_line of another file type",
     {"--dialect=harbour"},
     "[*.txt]\nend_of_line = crlf\n",
     "if a\nx\nendif\n",
     "if a\n   x\nendif\n"},
    {"harbour, --eol=lf wins over end_of_line",
     {"--dialect=harbour", "--eol=lf"},
     "[*]\nend_of_line = crlf\n",
     "if a\r\nx\r\nendif\r\n",
     "if a\n   x\nendif\n"},
    {"harbour, --eol=crlf wins over the file",
     {"--dialect=harbour", "--eol=crlf"},
     nullptr,
     "if a\nx\nendif\n",
     "if a\r\n   x\r\nendif\r\n"},
    {"harbour, --eol=keep: the first line decides",
     {"--dialect=harbour", "--eol=keep"},
     "[*]\nend_of_line = crlf\n",
     "if a\nx\r\nendif\r\n",
     "if a\n   x\nendif\n"},
    {"dBase, LF becomes CR LF", {}, nullptr, "if a\nx\nendif\n", "if a\r\n   x\r\nendif\r\n"},
    {"dBase, end_of_line is not read",
     {},
     "[*]\nend_of_line = lf\n",
     "if a\r\nx\r\nendif\r\n",
     "if a\r\n   x\r\nendif\r\n"},
    {"dBase, --eol=lf", {"--eol=lf"}, nullptr, "if a\r\nx\r\nendif\r\n", "if a\n   x\nendif\n"},
};

bool reads_editorconfig(const LineEndCase& c) { return c.editorconfig != nullptr; }

TEST(LineEnds, EachWayOfChoosingThemInPlace) {
  for (const LineEndCase& c : CASES) {
    SCOPED_TRACE(c.what);
    if (reads_editorconfig(c) && !MARQUETH_EDITORCONFIG) continue;
    ScratchDir dir;
    if (c.editorconfig != nullptr) {
      write_file(dir.file(".editorconfig"), std::string("root = true\n") + c.editorconfig);
    }
    write_file(dir.file("a.prg"), c.source);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.begin(), "a.prg");
    arguments.push_back("--quiet");
    RunResult result = run_marqueth(dir.path(), arguments);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(read_file(dir.file("a.prg")), c.expected);
    // --check agrees: the formatted text is as it is formatted (but for
    // +B, which adds blank lines each time).
    if (std::find(arguments.begin(), arguments.end(), "+B") != arguments.end()) continue;
    arguments.push_back("--check");
    RunResult check = run_marqueth(dir.path(), arguments);
    EXPECT_EQ(check.exit_status, 0) << check.standard_output;
    EXPECT_EQ(check.standard_output, "");
  }
}

// A file is formatted in its first line's line end as it is read; where
// most of its lines end in the other one, it is formatted again in that,
// and its run shows what one run would: its summary and its block errors
// once.
TEST(LineEnds, AFileFormattedAgainInItsOwnShowsOneRun) {
  struct Row {
    const char* source;
    const char* formatted;
  };
  const Row rows[] = {
      {"if a\nx\r\nendif\r\nendif\r\n", "if a\r\n   x\r\nendif\r\nendif\r\n"},
      {"if a\r\nx\nendif\nendif\n", "if a\n   x\nendif\nendif\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    ScratchDir dir;
    write_file(dir.file("a.prg"), row.source);
    RunResult result = run_marqueth(dir.path(), {"a.prg", "--dialect=harbour"});
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(read_file(dir.file("a.prg")), row.formatted);
    auto count = [](const std::string& text, const std::string& part) {
      size_t found = 0;
      for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
      }
      return found;
    };
    EXPECT_EQ(count(result.standard_output, "   4 lines in a.prg"), 1u) << result.standard_output;
    EXPECT_EQ(count(result.standard_output, "   2 ENDFIF's"), 1u) << result.standard_output;
    EXPECT_EQ(result.standard_error, "a.prg:4: ENDIF without IF\n");
  }
}

// The bytes strace saw read from descriptors on `name`, by read and pread64,
// in a log of `strace -y`.
size_t bytes_read_from(const std::string& log, const std::string& name) {
  std::istringstream lines(log);
  size_t total = 0;
  for (std::string line; std::getline(lines, line);) {
    bool reads =
        line.find("read(") != std::string::npos || line.find("pread64(") != std::string::npos;
    size_t result = line.rfind(" = ");
    if (!reads || line.find(name + ">") == std::string::npos || result == std::string::npos) {
      continue;
    }
    long bytes = std::strtol(line.c_str() + result + 3, nullptr, 10);
    if (bytes > 0) total += static_cast<size_t>(bytes);
  }
  return total;
}

// The line end most lines have is counted as the text is read: a file
// whose lines, the first among them, end in CR LF (or LF) is read once,
// not once for its line end and again for its text.
TEST(LineEnds, AFileInTheLineEndOfItsFirstLineIsReadOnce) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to watch the run";
  for (const char* line_end : {"\r\n", "\n"}) {
    SCOPED_TRACE(line_end[0] == '\r' ? "CR LF" : "LF");
    ScratchDir dir;
    std::string source;
    std::string formatted;
    while (source.size() < 600 * 1024) {
      source += std::string("if a") + line_end + "x" + line_end + "endif" + line_end;
      formatted += std::string("if a") + line_end + "   x" + line_end + "endif" + line_end;
    }
    write_file(dir.file("a.prg"), source);
    std::string log = dir.file("strace.log");
    Ending ending = finish(start_program(
        dir.path(),
        {"strace", "-f", "-qq", "-y", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", log, "-e",
         "trace=read,pread64", marqueth_binary(), "a.prg", "--dialect=harbour", "--quiet"}));
    ASSERT_EQ(ending.exit_status, 0);
    EXPECT_TRUE(read_file(dir.file("a.prg")) == formatted);
    size_t read = bytes_read_from(read_file(log), "a.prg");
    EXPECT_GE(read, source.size());
    EXPECT_LT(read, source.size() + source.size() / 4) << "the file was read more than once";
  }
}

// The filter has no file, so no .editorconfig: in the harbour dialect its
// text keeps its line ends, so that an editor's buffer gets no ^M.
TEST(LineEnds, TheFilterKeepsThemInTheHarbourDialect) {
  ScratchDir dir;
  RunResult lf = run_marqueth_on_input(dir.path(), {"--dialect=harbour", "-"}, "if a\nx\nendif\n");
  EXPECT_EQ(lf.standard_output, "if a\n   x\nendif\n");
  RunResult crlf =
      run_marqueth_on_input(dir.path(), {"--dialect=harbour", "-"}, "if a\r\nx\r\nendif\r\n");
  EXPECT_EQ(crlf.standard_output, "if a\r\n   x\r\nendif\r\n");
  RunResult dbase = run_marqueth_on_input(dir.path(), {"-"}, "if a\nx\nendif\n");
  EXPECT_EQ(dbase.standard_output, "if a\r\n   x\r\nendif\r\n");
}

// With --assume-filename, standard input takes the end_of_line of that
// file's .editorconfig.
TEST(LineEnds, TheFilterTakesThoseOfTheFileItIsFor) {
  if (!MARQUETH_EDITORCONFIG) GTEST_SKIP() << "this build reads no .editorconfig";
  ScratchDir dir;
  write_file(dir.file(".editorconfig"), "root = true\n[*.prg]\nend_of_line = crlf\n");
  RunResult result = run_marqueth_on_input(
      dir.path(), {"--dialect=harbour", "--assume-filename=a.prg", "-"}, "if a\nx\nendif\n");
  EXPECT_EQ(result.standard_output, "if a\r\n   x\r\nendif\r\n");
  RunResult other = run_marqueth_on_input(
      dir.path(), {"--dialect=harbour", "--assume-filename=a.txt", "-"}, "if a\nx\nendif\n");
  EXPECT_EQ(other.standard_output, "if a\n   x\nendif\n");
}

// --check lists an LF file of the harbour dialect only for its text.
TEST(LineEnds, CheckDoesNotListAFileForItsOwnLineEnds) {
  ScratchDir dir;
  write_file(dir.file("good.prg"), "if a\n   x\nendif\n");
  write_file(dir.file("bad.prg"), "if a\nx\nendif\n");
  RunResult check =
      run_marqueth(dir.path(), {"--check", "--dialect=harbour", "good.prg", "bad.prg"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.standard_output, "bad.prg\n");
}

}  // namespace
}  // namespace marqueth_test
