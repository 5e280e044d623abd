/*
 * Checks that the first line feed alone decides, whatever later lines hold, that CR LF is the
 * default without one, and that the descriptor's offset stays put.
 */
#include "run/first_line_end.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/memory_file_for_tests.h"

namespace marqueth {
namespace {

using namespace std::string_literals;

TEST(FirstLineEnd, TheFirstLineDecides) {
  struct Case {
    const char* what;
    std::string text;
    LineEnd expected;
  };
  // After 4095 x's the carriage return fills the last byte of a 4096-byte read and the line feed
  // opens the next. After 4096, the byte carried over is an x, giving LF.
  const Case cases[] = {
      {"CR LF", "IF A\r\nX\nENDIF\n", LINE_END_CRLF},
      {"LF", "IF A\nX\r\nENDIF\r\n", LINE_END_LF},
      {"empty line first", "\n\r\n", LINE_END_LF},
      {"empty file", "", LINE_END_CRLF},
      {"no line end at all", "IF A", LINE_END_CRLF},
      {"Ctrl-Z before the first line feed", "IF A\x1A\n", LINE_END_CRLF},
      {"carriage return elsewhere in the line", "A\rB\n", LINE_END_LF},
      {"a first line longer than one read, CR at the edge", std::string(4095, 'x') + "\r\n",
       LINE_END_CRLF},
      {"a first line longer than one read, LF at the edge", std::string(4096, 'x') + "\n",
       LINE_END_LF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.text);
    EXPECT_EQ(first_line_end(file.fd()), c.expected);
  }
}

TEST(FirstLineEnd, TheOffsetDoesNotMove) {
  MemoryFile file("A\nB\n");
  // Offset 2 is neither the start nor the end, so a rewind or a moving read would show.
  ASSERT_EQ(lseek(file.fd(), 2, SEEK_SET), 2);
  EXPECT_EQ(first_line_end(file.fd()), LINE_END_LF);
  EXPECT_EQ(lseek(file.fd(), 0, SEEK_CUR), 2);
}

}  // namespace
}  // namespace marqueth
