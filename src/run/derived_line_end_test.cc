/*
 * Runs derived_line_end over texts held in memory files and checks which kind of line end wins,
 * then checks that counts gathered through a LineReader lead line_end_of_most to the same answer.
 * A last test checks that the descriptor's offset stays put, which callers rely on when they read
 * the source afterwards.
 */
#include "run/derived_line_end.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/memory_file_for_tests.h"
#include "run/first_line_end.h"
#include "textio/line_reader.h"

namespace marqueth {
namespace {

TEST(DerivedLineEnd, MostLinesDecideAndATieGoesToTheFirst) {
  struct Case {
    const char* what;
    std::string text;
    LineEnd expected;
  };
  // With three line feeds, two of them after a carriage return, 2 beats 1 and CR LF wins though
  // the first line ends in LF. In the last row the carriage return is byte 16384, so a full first
  // read ends on it and the line feed opens the next; only the byte carried over in `before` pairs
  // them.
  const Case cases[] = {
      {"LF", "IF A\nX\nENDIF\n", LINE_END_LF},
      {"CR LF", "IF A\r\nX\r\nENDIF\r\n", LINE_END_CRLF},
      {"mostly CR LF, LF first", "IF A\nX\r\nENDIF\r\n", LINE_END_CRLF},
      {"mostly LF, CR LF first", "IF A\r\nX\nENDIF\n", LINE_END_LF},
      {"a tie, CR LF first", "IF A\r\nENDIF\n", LINE_END_CRLF},
      {"a tie, LF first", "IF A\nENDIF\r\n", LINE_END_LF},
      {"no line end at all", "IF A", LINE_END_LF},
      {"empty", "", LINE_END_LF},
      {"only what stands before Ctrl-Z counts", "A\r\n\x1A\n\n\n", LINE_END_CRLF},
      {"a CR LF across two reads", std::string(16 * 1024 - 1, 'x') + "\r\n", LINE_END_CRLF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.text);
    EXPECT_EQ(derived_line_end(file.fd()), c.expected);
  }
}

// What a LineReader counts as it reads gives the same: the line feeds and
// those after a carriage return, with the first line's line end.
TEST(DerivedLineEnd, FromTheCountsOfTheReaderItIsTheSame) {
  const std::string texts[] = {
      "IF A\nX\nENDIF\n",
      "IF A\r\nX\r\nENDIF\r\n",
      "IF A\nX\r\nENDIF\r\n",
      "IF A\r\nX\nENDIF\n",
      "IF A\r\nENDIF\n",
      "IF A\nENDIF\r\n",
      "IF A",
      "",
      "A\r\n\x1A\n\n\n",
      "A\n\x1A\r\n\r\n\r\n",
      "\x1A\r\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    MemoryFile file(text);
    auto reader = std::make_unique<LineReader>();
    open_reader(*reader, file.fd());
    uint64_t line_feeds = 0;
    SourceLine line;
    while (read_line(*reader, line)) line_feeds += line.has_line_feed;
    finish_reader(*reader);
    // Without a line feed first_line_end gives CR LF but derived_line_end gives LF; they agree
    // here because line_end_of_most ignores `first` when the count is zero.
    EXPECT_EQ(
        line_end_of_most(line_feeds, reader->line_feeds_after_returns, first_line_end(file.fd())),
        derived_line_end(file.fd()));
  }
}

TEST(DerivedLineEnd, TheOffsetDoesNotMove) {
  MemoryFile file("A\r\nB\r\n");
  // Offset 3 is neither the start nor the end of the six bytes, so a rewind or a plain read to the
  // end would show.
  ASSERT_EQ(lseek(file.fd(), 3, SEEK_SET), 3);
  EXPECT_EQ(derived_line_end(file.fd()), LINE_END_CRLF);
  EXPECT_EQ(lseek(file.fd(), 0, SEEK_CUR), 3);
}

}  // namespace
}  // namespace marqueth
