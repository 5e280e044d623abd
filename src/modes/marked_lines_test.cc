#include "modes/marked_lines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory_file_for_tests.h"
#include "scan/load_slack.h"

namespace marqueth {
namespace {

// The bytes marked both ways, from a buffer with the slack the scans read.
std::string marked(const std::string& text, bool at_line_start, char mark, bool plainly) {
  std::vector<char> from(text.size() + LOAD_SLACK, '\n');  // line feeds in the slack are not taken
  text.copy(from.data(), text.size());
  std::vector<char> to(2 * text.size() + LOAD_SLACK);
  size_t length = plainly
                      ? mark_lines_plainly(to.data(), from.data(), text.size(), at_line_start, mark)
                      : mark_lines(to.data(), from.data(), text.size(), at_line_start, mark);
  return std::string(to.data(), length);
}

TEST(MarkedLines, EachLineThatBeginsAmongTheBytesGetsTheMark) {
  struct Case {
    std::string text;
    bool at_line_start;
    std::string expected;
  };
  const Case cases[] = {
      {"", true, ""},
      {"a\r\nb\n", true, "-a\r\n-b\n"},
      {"a\nb", true, "-a\n-b"},  // the last line goes on in the next part
      {"tail\nnext\n", false, "tail\n-next\n"},
      {"\n\n\n", true, "-\n-\n-\n"},
      {"\n", false, "\n"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.text);
    EXPECT_EQ(marked(one.text, one.at_line_start, '-', false), one.expected);
    EXPECT_EQ(marked(one.text, one.at_line_start, '-', true), one.expected);
  }
}

// Lines short and long, cut anywhere, across blocks of 64 bytes.
TEST(MarkedLines, BlockByBlockAgreesWithByteByByte) {
  std::string text;
  unsigned seed = 7;
  while (text.size() < 20000) {
    seed = seed * 1103515245 + 12345;
    size_t length = (seed >> 16) % 150;
    text +=
        std::string(length, static_cast<char>('a' + length % 26)) + ((seed & 1) ? "\r\n" : "\n");
  }
  for (size_t start : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{129}}) {
    for (size_t length :
         {size_t{0}, size_t{1}, size_t{64}, size_t{65}, size_t{4095}, size_t{12000}}) {
      std::string part = text.substr(start, length);
      for (bool at_line_start : {false, true}) {
        SCOPED_TRACE(std::to_string(start) + " " + std::to_string(length));
        EXPECT_EQ(marked(part, at_line_start, '+', false), marked(part, at_line_start, '+', true));
      }
    }
  }
}

std::string put_in_parallel(int fd, uint64_t from, uint64_t to, char mark, SystemError& error,
                            bool& done) {
  MemoryFile output;
  auto out = std::make_unique<TextWriter>();
  open_writer(*out, output.fd());
  set_line_end(*out, LINE_END_LF);
  put_char(*out, '@');  // buffered before the lines: they come after it
  done = put_marked_lines(*out, fd, from, to, mark, error);
  EXPECT_EQ(flush_writer(*out).code, 0);
  return output.contents();
}

// A part of many chunks, from the middle of a file, chunks cut inside lines
// and between them, and a last line without a line feed.
TEST(MarkedLines, OnSeveralThreadsTheLinesComeOutInOrderAsMarkedAtOnce) {
  std::string text = "head\n";
  for (int line = 0; text.size() < 3 * MARKED_CHUNK + 1000; ++line) {
    text += std::string(static_cast<size_t>(line % 97), 'x') + std::to_string(line) + "\r\n";
  }
  text.resize(2 * MARKED_CHUNK);
  text.back() = '\n';                 // a line ends with the second chunk from the file's start
  text[5 + MARKED_CHUNK - 1] = '\n';  // and the part's second chunk begins one
  text += "y\nlast";
  MemoryFile file(text);
  for (uint64_t to : {uint64_t{2 * MARKED_CHUNK}, uint64_t{text.size()}}) {
    SCOPED_TRACE(to);
    SystemError error{};
    bool done = false;
    std::string written = put_in_parallel(file.fd(), 5, to, '+', error, done);
    if (!done) GTEST_SKIP() << "no second processor or thread for the helpers";
    EXPECT_EQ(error.code, 0);
    std::string expected = "@" + marked(text.substr(5, to - 5), true, '+', true);
    if (to == text.size()) expected += "\n\\ No newline at end of file\n";
    EXPECT_TRUE(written == expected)
        << "they differ from byte "
        << std::mismatch(expected.begin(), expected.end(), written.begin()).first -
               expected.begin();
  }
}

TEST(MarkedLines, AFileThatEndsBeforeThePartIsAFailedReadAfterTheChunksBeforeIt) {
  std::string text(MARKED_CHUNK + 10, 'a');
  text[MARKED_CHUNK - 1] = '\n';
  MemoryFile file(text);
  SystemError error{};
  bool done = false;
  std::string written = put_in_parallel(file.fd(), 0, 3 * MARKED_CHUNK, '-', error, done);
  if (!done) GTEST_SKIP() << "no second processor or thread for the helpers";
  EXPECT_EQ(error.code, EIO);
  EXPECT_EQ(written, "@-" + text.substr(0, MARKED_CHUNK));
}

}  // namespace
}  // namespace marqueth
