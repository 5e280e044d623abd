/*
 * Puts short texts in memory files and checks which line end derived_line_end picks by majority,
 * tie or default, and that the descriptor's offset stays put.
 */
#include "run/derived_line_end.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/memory_file_for_tests.h"

namespace marqueth {
namespace {

TEST(DerivedLineEnd, MostLinesDecideAndATieGoesToTheFirst) {
  struct Case {
    const char* what;
    std::string text;
    LineEnd expected;
  };
  // Counting past Ctrl-Z would find three LF against one CR LF and flip that case. In the last
  // case the carriage return is byte 16383, the end of a full 16 KB read, so the line feed pairs
  // with it only through the byte carried over.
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

TEST(DerivedLineEnd, TheOffsetDoesNotMove) {
  MemoryFile file("A\r\nB\r\n");
  ASSERT_EQ(lseek(file.fd(), 3, SEEK_SET), 3);
  EXPECT_EQ(derived_line_end(file.fd()), LINE_END_CRLF);
  EXPECT_EQ(lseek(file.fd(), 0, SEEK_CUR), 3);
}

}  // namespace
}  // namespace marqueth
