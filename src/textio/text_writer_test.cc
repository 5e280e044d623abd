#include "textio/text_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/memory_file_for_tests.h"

namespace marqueth {
namespace {

using namespace std::string_literals;

// A writer on a fresh memory file; `written()` flushes and returns the bytes.
class WriterOnMemoryFile {
 public:
  WriterOnMemoryFile() : writer_(std::make_unique<TextWriter>()) {
    open_writer(*writer_, file_.fd());
  }
  TextWriter& writer() { return *writer_; }
  std::string written() {
    // EXPECT lets a failed flush be reported while the contents are still returned for the
    // caller's comparison.
    EXPECT_EQ(flush_writer(*writer_).code, 0);
    return file_.contents();
  }

 private:
  // Declared before the writer, so the descriptor exists when open_writer takes it and outlives
  // the writer on destruction.
  MemoryFile file_;
  std::unique_ptr<TextWriter> writer_;
};

TEST(TextWriter, LineFeedBecomesCrLf) {
  WriterOnMemoryFile out;
  put_char(out.writer(), 'A');
  put_char(out.writer(), '\n');
  put_char(out.writer(), 'B');
  put_char(out.writer(), '\n');
  EXPECT_EQ(out.written(), "A\r\nB\r\n");
}

TEST(TextWriter, PutTextChangesOnlyLineFeeds) {
  WriterOnMemoryFile out;
  put_text(out.writer(), "\n\nA\tb\rc\n");
  // The s suffix keeps the leading zero byte; as a plain C string this text would have length 0.
  // The final 0x0D shows that a lone CR gains no LF.
  const std::string odd_bytes = "\0\x1A\x80\xFF\x0D"s;
  put_text(out.writer(), odd_bytes.data(), odd_bytes.size());
  EXPECT_EQ(out.written(), "\r\n\r\nA\tb\rc\r\n\0\x1A\x80\xFF\x0D"s);
}

// Every way a line feed is written: put_char, put_line_end and put_text.
TEST(TextWriter, LineEndLfWritesEachLineFeedAloneAndKeepsOtherCarriageReturns) {
  WriterOnMemoryFile out;
  set_line_end(out.writer(), LINE_END_LF);
  put_char(out.writer(), 'A');
  put_char(out.writer(), '\n');
  put_text(out.writer(), "B\rc\n\n");
  put_char(out.writer(), 'D');
  put_line_end(out.writer());
  EXPECT_EQ(out.written(), "A\nB\rc\n\nD\n");
}

TEST(TextWriter, LineEndLfAcrossTheBufferEdgeLosesNoByte) {
  WriterOnMemoryFile out;
  set_line_end(out.writer(), LINE_END_LF);
  std::string expected;
  // One line end follows each fifth index on top of the characters, so the output passes the
  // buffer size by at least a fifth.
  for (size_t i = 0; i < TEXT_WRITER_BUFFER_SIZE + 7; ++i) {
    char c = i % 3 == 0 ? '\n' : 'x';
    put_char(out.writer(), c);
    expected += c;
    if (i % 5 == 0) {
      put_line_end(out.writer());
      expected += '\n';
    }
  }
  EXPECT_EQ(out.written(), expected);
}

TEST(TextWriter, FlushAddsNothing) {
  WriterOnMemoryFile out;
  put_text(out.writer(), "ENDIF\n");
  // With the flush inside written() there are three; the later two find nothing new and must still
  // return code 0.
  EXPECT_EQ(flush_writer(out.writer()).code, 0);
  EXPECT_EQ(flush_writer(out.writer()).code, 0);
  EXPECT_EQ(out.written(), "ENDIF\r\n");
}

struct NumberCase {
  int64_t value;
  // A minimum, filled with blanks on the left; the sign counts, so -5 in width 4 gets two blanks,
  // while 12345 simply takes five places.
  int width;
  const char* expected;
};

TEST(TextWriter, PutNumberPadsToItsWidthAndGrowsWhenNeeded) {
  // The int64_t minimum is here because its magnitude does not fit in an int64_t, so plain
  // negation cannot produce its digits.
  const NumberCase cases[] = {
      {0, 4, "   0"},
      {7, 4, "   7"},
      {1234, 4, "1234"},
      {12345, 4, "12345"},
      {-1, 4, "  -1"},
      {-5, 4, "  -5"},
      {-123, 4, "-123"},
      {-1234, 4, "-1234"},
      {0, 0, "0"},
      {42, 0, "42"},
      {-7, 0, "-7"},
      {2, 0, "2"},
      {std::numeric_limits<int64_t>::max(), 4, "9223372036854775807"},
      {std::numeric_limits<int64_t>::min(), 0, "-9223372036854775808"},
  };
  for (const NumberCase& c : cases) {
    WriterOnMemoryFile out;
    put_number(out.writer(), c.value, c.width);
    EXPECT_EQ(out.written(), c.expected) << c.value << " in width " << c.width;
  }
}

TEST(TextWriter, PutSpacesWritesExactlyTheCountAndNothingForZeroOrLess) {
  const int64_t counts[] = {-3, 0, 1, 63, 64, 65, 300};
  for (int64_t count : counts) {
    WriterOnMemoryFile out;
    put_char(out.writer(), '|');
    put_spaces(out.writer(), count);
    put_char(out.writer(), '|');
    // The count is clamped before it reaches std::string, whose unsigned length would turn -3 into
    // a huge size; -3 and 0 both expect "||".
    EXPECT_EQ(out.written(), "|" + std::string(count > 0 ? count : 0, ' ') + "|") << count;
  }
}

// The buffer boundary falls between the CR and LF of a line feed, and a text
// longer than the whole buffer follows buffered bytes: order and bytes hold.
TEST(TextWriter, WritesAcrossAndBeyondTheBufferKeepEveryByteInOrder) {
  WriterOnMemoryFile out;
  std::string expected;
  // Stops one character short of the buffer size, so the CR is the last byte that fits and the LF
  // the first beyond it.
  for (size_t i = 0; i + 1 < TEXT_WRITER_BUFFER_SIZE; ++i) put_char(out.writer(), 'x');
  expected.append(TEXT_WRITER_BUFFER_SIZE - 1, 'x');
  put_char(out.writer(), '\n');
  expected += "\r\n";
  put_text(out.writer(), "head ");
  expected += "head ";
  std::string big;
  // Each line has its own letter, in turns of 26, so pieces lost or swapped show up in the
  // comparison.
  for (int i = 0; big.size() < 3 * TEXT_WRITER_BUFFER_SIZE; ++i) {
    big += std::string(1000, static_cast<char>('a' + i % 26)) + "\n";
  }
  // No line feed at all, so this long text has no point where a conversion would break it up.
  std::string unbroken(2 * TEXT_WRITER_BUFFER_SIZE + 5, 'z');
  put_text(out.writer(), big.data(), big.size());
  put_text(out.writer(), unbroken.data(), unbroken.size());
  put_number(out.writer(), 9, 4);
  expected += dos_text(big) + unbroken + "   9";
  EXPECT_EQ(out.written(), expected);
}

// The error numbers are the system's: on Windows the Win32 codes below the
// C runtime (ERROR_ACCESS_DENIED, ERROR_NO_DATA), not the runtime's errno.
#ifdef _WIN32
constexpr int READ_ONLY_WRITE_ERROR = 5;
constexpr int BROKEN_PIPE_ERROR = 232;
#else
// POSIX gives EBADF for a descriptor that is not open for writing, not just for a closed one.
constexpr int READ_ONLY_WRITE_ERROR = EBADF;
constexpr int BROKEN_PIPE_ERROR = EPIPE;
#endif

// Short runs through the buffer, long ones straight from where they are:
// every byte in order either way, line feeds as they are.
TEST(TextWriter, PutBytesThroughKeepsEveryByteInOrderAfterWhatIsBuffered) {
  WriterOnMemoryFile out;
  std::string longer(TEXT_WRITER_BUFFER_SIZE + 3, 'x');
  longer[5] = '\n';
  put_char(out.writer(), 'a');
  put_bytes_through(out.writer(), "b\nc", 3);
  put_bytes_through(out.writer(), longer.data(), longer.size());
  put_char(out.writer(), 'd');
  EXPECT_EQ(out.writer().written + out.writer().used, 1 + 3 + longer.size() + 1);
  EXPECT_EQ(out.written(), "ab\nc" + longer + "d");
}

TEST(TextWriter, WriteToReadOnlyDescriptorFailsWithItsErrno) {
#ifdef _WIN32
  int read_only = open("NUL", O_RDONLY);
#else
  int read_only = open("/dev/null", O_RDONLY);
#endif
  // Checked first because a failed open gives -1, and writing to that also fails with EBADF, which
  // would let the test pass for the wrong reason.
  ASSERT_GE(read_only, 0);
  auto writer = std::make_unique<TextWriter>();
  open_writer(*writer, read_only);
  put_text(*writer, "IF X\n");
  SystemError error = flush_writer(*writer);
  EXPECT_EQ(error.operation, Operation::WRITE);
  EXPECT_EQ(error.code, READ_ONLY_WRITE_ERROR);
  EXPECT_EQ(writer->error.code, READ_ONLY_WRITE_ERROR);
  close(read_only);
}

// Once a write has failed, the writer keeps the first error and sends
// nothing more, even when the descriptor could take it again.
TEST(TextWriter, FailedWriteIsStickyAndLaterOutputIsDiscarded) {
#ifdef SIGPIPE
  // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process; ignored,
  // it lets the write return EPIPE.
  void (*old_handler)(int) = std::signal(SIGPIPE, SIG_IGN);
#endif
  int fds[2];
  ASSERT_EQ(make_pipe(fds), 0);
  close(fds[0]);
  auto writer = std::make_unique<TextWriter>();
  open_writer(*writer, fds[1]);
  put_text(*writer, "IF X\n");
  EXPECT_NE(flush_writer(*writer).code, 0);
  EXPECT_EQ(writer->error.code, BROKEN_PIPE_ERROR);

  // The same descriptor number now names a file that can be written.
  MemoryFile file;
  ASSERT_NE(dup2(file.fd(), fds[1]), -1);
  put_text(*writer, "ENDIF\n");
  // Longer than the buffer, so discarding is tested while text is being put as well as at the
  // flush.
  std::string beyond_buffer(TEXT_WRITER_BUFFER_SIZE + 1, 'y');
  put_text(*writer, beyond_buffer.data(), beyond_buffer.size());
  EXPECT_NE(flush_writer(*writer).code, 0);
  EXPECT_EQ(writer->error.code, BROKEN_PIPE_ERROR);
  EXPECT_EQ(file.contents(), "");
  close(fds[1]);
#ifdef SIGPIPE
  std::signal(SIGPIPE, old_handler);
#endif
}

// A WriteBehind that keeps what it is handed, at its offsets, swaps in its
// own spare buffer as the writer thread does, and reports `failure` for the
// write of hand-over number `failing` (from 1) at the hand-over after it.
struct RecordingBehind : WriteBehind {
  std::string file;
  int hand_overs = 0;
  int lasts = 0;
  // 0 means no failure, since hand_overs is already at least 1 when compared.
  int failing = 0;
  int failure = 0;
  int pending_error = 0;
  std::unique_ptr<char[]> spare{new char[TEXT_WRITER_BUFFER_SIZE + TEXT_WRITER_SLACK]};
  // Must stay declared after spare, whose pointer it reads during initialization.
  char* next = spare.get();

  RecordingBehind() {
    hand_over = [](WriteBehind& self, int, char* data, size_t length, uint64_t offset, bool last,
                   SystemError& error) {
      auto& me = static_cast<RecordingBehind&>(self);
      error = {Operation::WRITE, me.pending_error};
      // On a pending error the caller gets its own buffer back, and nothing is recorded or
      // counted. With failing = 2, calls 1 and 2 are stored, call 3 returns the error and
      // hand_overs stays 2.
      if (failed(error)) return data;
      me.lasts += last ? 1 : 0;
      if (++me.hand_overs == me.failing) me.pending_error = me.failure;
      // Gaps are filled with '?', so a skipped offset shows as wrong bytes.
      if (me.file.size() < offset + length) me.file.resize(offset + length, '?');
      me.file.replace(offset, length, data, length);
      // Two buffers take turns: the first call keeps the writer's and returns the spare, the
      // second does the reverse.
      char* free = me.next;
      me.next = data;
      return free;
    };
    finish = [](WriteBehind& self) {
      auto& me = static_cast<RecordingBehind&>(self);
      // The spare becomes the free buffer again, whichever one was held. An error of the final
      // write can only be reported here, as no hand-over follows it.
      me.next = me.spare.get();
      return SystemError{Operation::WRITE, me.pending_error};
    };
  }
};

TEST(TextWriter, WriteBehindGetsEveryByteAtItsOffsetAndTheWriterItsOwnBufferBack) {
  auto writer = std::make_unique<TextWriter>();
  RecordingBehind behind;
  // With -1 as descriptor a direct write would fail, so the bytes can arrive only through the
  // write-behind.
  open_writer(*writer, -1);
  write_behind(*writer, behind);
  std::string text;
  for (int i = 0; text.size() < 3 * TEXT_WRITER_BUFFER_SIZE; ++i) {
    text += std::string(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26)) + "\n";
  }
  put_text(*writer, text.data(), text.size());
  EXPECT_EQ(flush_writer(*writer).code, 0);
  EXPECT_TRUE(behind.file == dos_text(text)) << "the handed-over bytes differ";
  // The text is slightly over three buffers, and its added CRs lengthen it a little, so a fourth
  // hand-over carries the rest.
  EXPECT_EQ(behind.hand_overs, 4);
  EXPECT_EQ(behind.lasts, 1);
  // The RecordingBehind is destroyed before the writer, so after the flush the writer must point
  // neither to it nor to its spare buffer.
  EXPECT_EQ(writer->buffer, writer->own);
  EXPECT_EQ(writer->behind, nullptr);
}

TEST(TextWriter, WriteBehindFailureIsKeptAndLaterOutputIsDiscarded) {
  auto writer = std::make_unique<TextWriter>();
  RecordingBehind behind;
  behind.failing = 2;
  behind.failure = ENOSPC;
  open_writer(*writer, -1);
  write_behind(*writer, behind);
  std::string block(TEXT_WRITER_BUFFER_SIZE, 'x');
  // Four blocks leave room for a third hand-over, the one that reports the failure of the second,
  // before the flush.
  for (int i = 0; i < 4; ++i) put_text(*writer, block.data(), block.size());
  EXPECT_EQ(writer->error.code, ENOSPC);
  EXPECT_NE(flush_writer(*writer).code, 0);
  EXPECT_EQ(writer->error.code, ENOSPC);
  EXPECT_EQ(behind.hand_overs, 2);
}

}  // namespace
}  // namespace marqueth
