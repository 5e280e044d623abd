#include "run/format_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/memory_file_for_tests.h"
#include "run/text_run.h"

namespace marqueth {
namespace {

struct Formatted {
  std::string output;
  std::string screen;
};

// The text formatted whole by format_text in `run`, from a memory file into
// another, with the screen on a third.
Formatted formatted_in(TextRun& run, const std::string& input, const RunOptions& options) {
  MemoryFile source(input);
  MemoryFile output;
  MemoryFile screen_file;
  auto screen = std::make_unique<TextWriter>();
  open_writer(*screen, screen_file.fd());
  FormatterState state{};
  TextOutcome text =
      format_text(run, source.fd(), output.fd(), LINE_END_LF, options, state, *screen);
  EXPECT_EQ(text.read_error.code, 0);
  EXPECT_EQ(text.write_error.code, 0);
  EXPECT_EQ(flush_writer(*screen).code, 0);
  return {output.contents(), screen_file.contents()};
}

// A dBase text of a few thousand lines, in upper case, blank lines around
// its blocks and its lines on the screen, numbered.
RunOptions dbase_switches() {
  RunOptions options{};
  options.to_upper = 1;
  options.add_block_spacing = 1;
  options.echo_to_screen = 1;
  options.number_lines = 1;
  return options;
}

std::string dbase_text() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "do while a\nif b\n? 'x'\nendif\nenddo\n";
  return text;
}

// A harbour text in steps of two, with lines out of place: its style is
// read as it is formatted, and the text formatted again in it.
RunOptions harbour_switches() {
  RunOptions options{};
  options.dialect = DIALECT_HARBOUR;
  return options;
}

std::string harbour_text() {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text +=
        "FUNCTION f" + std::to_string(i) + "()\n  IF a\n    x()\n      y()\n  ENDIF\n  RETURN 1\n";
  }
  return text;
}

TEST(FormatText, TwoRunsAtOnceEachGiveTheTextTheyGiveAlone) {
  auto dbase_run = std::make_unique<TextRun>();
  auto harbour_run = std::make_unique<TextRun>();
  const std::string dbase_input = dbase_text();
  const std::string harbour_input = harbour_text();
  const Formatted dbase_alone = formatted_in(*dbase_run, dbase_input, dbase_switches());
  const Formatted harbour_alone = formatted_in(*harbour_run, harbour_input, harbour_switches());
  ASSERT_NE(dbase_alone.output.find("DO WHILE A\n\n   IF B\n"), std::string::npos);
  ASSERT_NE(harbour_alone.output.find("  IF a\n    x()\n    y()\n"), std::string::npos);
  ASSERT_NE(dbase_alone.screen.find("   2 DO WHILE A"), std::string::npos);

  // Each run formats its text over and over while the other does; each
  // notes whether the other was in the middle of a text as it started one.
  constexpr int ROUNDS = 20;
  std::atomic<int> inside[2] = {{0}, {0}};
  std::atomic<bool> overlapped{false};
  auto rounds = [&](int me, TextRun& run, const std::string& input, const RunOptions& options,
                    const Formatted& alone, int& same) {
    for (int round = 0; round < ROUNDS; ++round) {
      inside[me] = 1;
      if (inside[1 - me] != 0) overlapped = true;
      Formatted now = formatted_in(run, input, options);
      inside[me] = 0;
      if (now.output == alone.output && now.screen == alone.screen) ++same;
    }
  };
  int dbase_same = 0;
  int harbour_same = 0;
  std::thread dbase_thread(rounds, 0, std::ref(*dbase_run), std::cref(dbase_input),
                           dbase_switches(), std::cref(dbase_alone), std::ref(dbase_same));
  std::thread harbour_thread(rounds, 1, std::ref(*harbour_run), std::cref(harbour_input),
                             harbour_switches(), std::cref(harbour_alone), std::ref(harbour_same));
  dbase_thread.join();
  harbour_thread.join();
  EXPECT_TRUE(overlapped) << "the two runs never went on at the same time";
  EXPECT_EQ(dbase_same, ROUNDS);
  EXPECT_EQ(harbour_same, ROUNDS);
}

}  // namespace
}  // namespace marqueth
