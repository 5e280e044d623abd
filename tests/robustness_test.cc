// Whole runs under stress: killed or interrupted in the middle, many at once
// in one directory, and fed hostile bytes and hostile file names. At every
// point the source holds all of its old text or all of the new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "binary_runner.h"
#include "child_process.h"

namespace marqueth_test {
namespace {

using Clock = std::chrono::steady_clock;

// A command file of about `size` bytes: nested blocks of every kind with
// ragged leading blanks, CR LF line ends. `seed` makes files differ.
std::string command_file(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  const char* const blanks[] = {"", "  ", "\t", "      ", " \t ", "         "};
  const char* const bodies[] = {"store 0 to total",
                                "? name, qty",
                                "skip",
                                "replace qty with qty + 1",
                                "@ 5,10 say \"Total\" get total",
                                "x = 'A String'",
                                "* a comment line",
                                ""};
  std::string text;
  text.reserve(size + 200);
  int block = 0;
  while (text.size() < size) {
    std::string pad = blanks[random() % 6];
    switch (random() % 8) {
      case 0:
        text += pad + "if cnt > " + std::to_string(random() % 100) + "\r\n";
        ++block;
        break;
      case 1:
        text += pad + "do while .not. eof()\r\n";
        ++block;
        break;
      case 2:
        text += pad + "do case\r\n" + pad + "case a = " + std::to_string(seed) + "\r\n";
        ++block;
        break;
      case 3:
        if (block > 0) {
          text += pad + "endif\r\n" + pad + "enddo\r\n" + pad + "endcase\r\n";
          --block;
        }
        break;
      case 4:
        text += pad + "else\r\n" + pad + "otherwise\r\n";
        break;
      case 5:
        text += pad + "text\r\n   Page " + std::to_string(random()) + "\r\n" + pad + "endtext\r\n";
        break;
      default:
        text += pad + bodies[random() % 8] + "\r\n";
        break;
    }
  }
  return text;
}

// The formatted text of `source`, from a clean run in a directory of its own.
std::string formatted(const std::string& source, const std::vector<std::string>& switches = {}) {
  ScratchDir dir(big_scratch_base());
  write_file(dir.file("clean.prg"), source);
  std::vector<std::string> arguments{"clean.prg"};
  arguments.insert(arguments.end(), switches.begin(), switches.end());
  Ending ending = run_marqueth_until(dir.path(), arguments);
  EXPECT_EQ(ending.exit_status, 0);
  return whole_file(dir.file("clean.prg"));
}

// "original", "formatted" or what else the source is: a test failure names
// it without printing megabytes.
std::string source_state(const std::string& path, const std::string& original,
                         const std::string& expected) {
  if (!file_exists(path)) return "missing";
  std::string content = whole_file(path);
  if (content == original) return "original";
  if (content == expected) return "formatted";
  return "damaged (" + std::to_string(content.size()) + " bytes)";
}

bool is_whole(const std::string& state) { return state == "original" || state == "formatted"; }

// ---- Killed and interrupted runs

TEST(Robustness, KillAtAnyMomentLeavesTheWholeOldOrWholeNewText) {
  const std::string original = command_file(20 << 20, 7);
  const std::string expected = formatted(original);
  ASSERT_NE(original, expected);

  ScratchDir dir(big_scratch_base());
  const std::string source = dir.file("big.prg");
  write_file(source, original);
  Clock::time_point start = Clock::now();
  Ending clean = finish(start_marqueth(dir.path(), {"big.prg"}));
  auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  ASSERT_EQ(clean.exit_status, 0);

  std::random_device entropy;
  uint32_t seed = entropy();
  std::mt19937 random(seed);
  SCOPED_TRACE("kill moments from seed " + std::to_string(seed));
  const int kill_count = 7;
  int killed_mid_run = 0;
  for (int k = 0; k < kill_count; ++k) {
    // One moment in each seventh of the run's length, placed at random in it.
    double fraction = (k + std::uniform_real_distribution<double>(0.0, 1.0)(random)) / kill_count;
    auto moment = std::chrono::microseconds(static_cast<int64_t>(duration.count() * fraction));
    write_file(source, original);
    Child child = start_marqueth(dir.path(), {"big.prg"});
    std::this_thread::sleep_for(moment);
    kill(child.pid, SIGKILL);
    Ending ending = finish(child);
    if (ending.signal_number == SIGKILL) ++killed_mid_run;
    std::string state = source_state(source, original, expected);
    EXPECT_TRUE(is_whole(state)) << "killed after " << moment.count() << " us: source " << state;
    if (ending.exit_status == 0) {
      EXPECT_EQ(state, "formatted");
    }
  }
  EXPECT_GT(killed_mid_run, 0) << "no kill landed before the run ended";

  // Whatever a kill left behind, the next run in the directory succeeds.
  write_file(source, original);
  Ending after = finish(start_marqueth(dir.path(), {"big.prg"}));
  EXPECT_EQ(after.exit_status, 0);
  EXPECT_EQ(source_state(source, original, expected), "formatted");
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

TEST(Robustness, InterruptingSignalsRemoveTheTempFileAndKeepTheSourceWhole) {
  const std::string original = command_file(20 << 20, 11);
  const std::string expected = formatted(original);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE("signal " + std::to_string(signal_number));
    ScratchDir dir(big_scratch_base());
    const std::string source = dir.file("big.prg");
    write_file(source, original);
    Child child = start_marqueth(dir.path(), {"big.prg"});
    // Once text reaches indent.xxx the run is formatting.
    Ending ending;
    bool ended = false;
    struct stat status;
    while (!(ended = child_ended(child, ending)) &&
           !(stat(dir.file("indent.xxx").c_str(), &status) == 0 && status.st_size > 0)) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!ended) {
      kill(child.pid, signal_number);
      ending = finish(child);
    }
    std::string state = source_state(source, original, expected);
    EXPECT_TRUE(is_whole(state)) << "source " << state;
    if (ending.exit_status == 0) {
      EXPECT_EQ(state, "formatted");
    } else {
      EXPECT_EQ(ending.signal_number, signal_number);
      EXPECT_EQ(state, "original");
    }
    EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  }
}

// The signal comes just after "indent.xxx" was made, before a line is read:
// strace delivers it as the program enters the call that sets the file's
// mode, with no timing involved.
TEST(Robustness, InterruptRightAfterTheTempFileIsMadeRemovesIt) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to deliver the signal";
  ScratchDir dir;
  const std::string original = "if a\r\nx\r\nendif\r\n";
  write_file(dir.file("a.prg"), original);
  Ending ending = finish(start_program(
      dir.path(),
      {"strace", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", "/dev/null", "-e",
       "trace=fchmod", "-e", "inject=fchmod:signal=SIGINT:when=1", marqueth_binary(), "a.prg"}));
  ASSERT_FALSE(ending.timed_out);
  EXPECT_EQ(ending.signal_number, SIGINT);
  EXPECT_EQ(whole_file(dir.file("a.prg")), original);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")))
      << "a SIGINT between making indent.xxx and arming the clean-up left it behind";
}

// ---- Many runs at once

TEST(Robustness, EightRunsAtOnceInOneDirectoryEachGetTheirOwnText) {
  const int run_count = 8;
  std::vector<std::string> originals;
  std::vector<std::string> expected;
  for (int i = 0; i < run_count; ++i) {
    originals.push_back(command_file((2 + i % 3) << 20, 100 + i));
    expected.push_back(formatted(originals.back()));
  }
  ScratchDir dir(big_scratch_base());
  std::vector<Child> children;
  for (int i = 0; i < run_count; ++i) {
    write_file(dir.file("file" + std::to_string(i) + ".prg"), originals[i]);
  }
  for (int i = 0; i < run_count; ++i) {
    children.push_back(start_marqueth(dir.path(), {"file" + std::to_string(i) + ".prg"}));
  }
  for (int i = 0; i < run_count; ++i) {
    SCOPED_TRACE("file" + std::to_string(i));
    Ending ending = finish(children[i]);
    ASSERT_FALSE(ending.timed_out);
    std::string state =
        source_state(dir.file("file" + std::to_string(i) + ".prg"), originals[i], expected[i]);
    if (ending.exit_status == 0) {
      EXPECT_EQ(state, "formatted");
    } else {
      EXPECT_EQ(ending.exit_status, 1);
      EXPECT_EQ(state, "original");
    }
  }
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

// ---- Hostile input

// What must survive formatting without switches: the text with the blanks
// at the start of every line (line start as the reader sees it: after
// carriage returns and zero bytes are gone), its carriage returns and zero
// bytes removed, cut at the first Ctrl-Z.
std::string surviving_text(const std::string& input) {
  std::string text;
  bool at_line_start = true;
  for (char c : input) {
    if (c == 26) break;  // Ctrl-Z ends DOS text
    if (c == '\r' || c == 0) continue;
    if (at_line_start && (c == ' ' || c == '\t')) continue;
    text += c;
    at_line_start = c == '\n';
  }
  return text;
}

// The output with the indentation at every line start and the carriage
// returns of its CR LF line ends removed.
std::string text_of_output(const std::string& output) {
  std::string text;
  bool at_line_start = true;
  for (char c : output) {
    if (c == '\r') continue;
    if (at_line_start && c == ' ') continue;
    text += c;
    at_line_start = c == '\n';
  }
  return text;
}

TEST(Robustness, RandomBytesKeepEveryCharacterOfTheText) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::string input(1 << 20, 0);
    const std::string favourites = "\n\r \t\0IiFfEeNnDdOoCcAaSsTtXx";
    for (char& c : input) {
      // Half the bytes are any byte but Ctrl-Z, half are the bytes that
      // matter to the formatter.
      unsigned value = random() % 256;
      c = random() % 2 == 0 ? static_cast<char>(value == 26 ? 27 : value)
                            : favourites[value % favourites.size()];
    }
    // Dropped bytes that would lose something make the run refuse the
    // file: here every carriage return comes before a line feed, no byte
    // is zero, and after a Ctrl-Z stand only bytes that are never text.
    for (size_t i = 0; i < input.size(); ++i) {
      if (input[i] == 0) input[i] = 1;
      bool last = i + 1 == input.size();
      if (input[i] == '\r' && (last || (input[i + 1] != '\r' && input[i + 1] != '\n'))) {
        if (last)
          input[i] = 'x';
        else
          input[i + 1] = '\n';
      }
    }
    if (seed == 4) {
      const char not_text[] = {26, 0, '\r', '\n'};
      for (size_t i = input.size() * 3 / 4; i < input.size(); ++i) {
        input[i] = not_text[random() % 4];
      }
      input[input.size() * 3 / 4] = 26;
    }
    ScratchDir dir;
    write_file(dir.file("random.prg"), input);
    Ending ending = run_marqueth_until(dir.path(), {"random.prg"});
    EXPECT_EQ(ending.exit_status, 0);
    std::string output = whole_file(dir.file("random.prg"));
    EXPECT_TRUE(text_of_output(output) == surviving_text(input))
        << "output of " << output.size() << " bytes lost or added text";
    EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  }
}

struct HostileCase {
  const char* description;
  std::string file_name;
  std::string content;
  std::string expected;  // empty with `refused`: the file stays as it was
  bool refused = false;  // formatting would lose bytes: exit 1
};

TEST(Robustness, HostileBytesAndNamesAreFormattedByTheRules) {
  std::string high_bytes;
  for (int c = 128; c < 256; ++c) high_bytes += static_cast<char>(c);
  const std::string huge(20 << 20, 'q');
  const std::string block = "if a\r\n  x = 1\r\nendif\r\n";
  const std::string block_formatted = "if a\r\n   x = 1\r\nendif\r\n";
  const HostileCase cases[] = {
      {"only zero bytes", "zeros.prg", std::string(4096, '\0'), "", true},
      {"zero bytes inside lines", "zin.prg", std::string("i\0f a\r\n\0\0 x\r\nendif\0", 20), "",
       true},
      {"bytes 128 to 255", "high.prg", "if " + high_bytes + "\r\n " + high_bytes + "\r\nendif\r\n",
       "if " + high_bytes + "\r\n   " + high_bytes + "\r\nendif\r\n"},
      {"a single line of 20 MiB", "huge.prg", "if a\r\n     x = '" + huge + "'\r\nendif\r\n",
       "if a\r\n   x = '" + huge + "'\r\nendif\r\n"},
      {"only Ctrl-Z", "ctrlz.prg", "\x1a", ""},
      {"many Ctrl-Z", "ctrlzs.prg", std::string(1000, '\x1a'), ""},
      {"an empty file", "empty.prg", "", ""},
      {"a name with spaces", "my program file.prg", block, block_formatted},
      {"a name with a leading dash", "-x.prg", block, block_formatted},
      {"a name that looks like a switch", "-s", block, block_formatted},
      {"a UTF-8 name", "\xc3\xa9t\xc3\xa9.prg", block, block_formatted},
      {"a name of bytes that are not UTF-8", "\xe9t\xe9\xff.prg", block, block_formatted},
  };
  for (const HostileCase& row : cases) {
    SCOPED_TRACE(row.description);
    ScratchDir dir(big_scratch_base());
    write_file(dir.file(row.file_name), row.content);
    Ending ending = run_marqueth_until(dir.path(), {row.file_name});
    EXPECT_EQ(ending.exit_status, row.refused ? 1 : 0);
    std::string output = whole_file(dir.file(row.file_name));
    const std::string& expected = row.refused ? row.content : row.expected;
    EXPECT_EQ(output.size(), expected.size());
    EXPECT_TRUE(output == expected) << "output differs from the expected text";
    EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
  }
}

}  // namespace
}  // namespace marqueth_test
