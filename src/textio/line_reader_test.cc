/*
 * Runs read_line over memory files, pipes and a directory, and checks the pieces it delivers, the
 * error it ends with, the first byte that would be lost and the count of line feeds after carriage
 * returns. The shared path is read_pieces, which opens a reader, attaches a ReadAhead if it is
 * given one, reads until read_line says no and then copies the results out. The table tests feed
 * the same rows with and without a ReadAhead, and both ways must give the same pieces. The
 * ReadAhead is attached after the reader is opened and before the first read_line.
 */
#include "textio/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory_file_for_tests.h"
#include "platform/platform.h"

namespace marqueth {
namespace {

using namespace std::string_literals;

// One delivery of read_line, kept after the reader has moved on. The line feed is part of `text`
// here, so a line that ended with one differs from a last line that did not.
struct Piece {
  std::string text;
  bool continues;
  bool operator==(const Piece& other) const {
    return text == other.text && continues == other.continues;
  }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Piece.
// Printing the text through PrintToString makes control bytes visible in a failure message.
void PrintTo(const Piece& piece, std::ostream* out) {
  *out << ::testing::PrintToString(piece.text) << (piece.continues ? " (continues)" : "");
}

// A ReadAhead that reads at once, on the caller's thread, at most `most`
// bytes a time; read number `failing` (from 1) fails with `failure`.
struct ReadAheadAtOnce : ReadAhead {
  // Owned here, while `spare` only points at it: this object must live as long as the reader that
  // uses it.
  std::unique_ptr<char[]> second{new char[LINE_READER_BUFFER_SIZE + LOAD_SLACK]};
  size_t most;
  // With 0 no read fails, since `reads` is already 1 when it is first compared.
  int failing = 0;
  int failure = 0;
  int reads = 0;
  // Carries the result from start_read to wait_read, so a second start before the wait would
  // overwrite it.
  Transfer got = {};

  explicit ReadAheadAtOnce(size_t most_per_read = LINE_READER_BUFFER_SIZE) : most(most_per_read) {
    spare = second.get();
    // The lambda captures nothing; its state comes through `self`, which is the base part of this
    // very object, so the downcast holds.
    start_read = [](ReadAhead& self, int fd, char* into, size_t length, uint64_t offset) {
      auto& me = static_cast<ReadAheadAtOnce&>(self);
      // The failing read counts too, but leaves the file alone. A retry is the next number, no
      // longer equal to `failing`, and so gets the bytes.
      if (++me.reads == me.failing) {
        me.got = {0, {Operation::READ, me.failure}};
        return;
      }
      // Asking for less than the caller wants produces short reads: with `most` 20 and a length of
      // 64, at most 20 bytes arrive.
      me.got = read_at(fd, into, std::min(length, me.most), static_cast<int64_t>(offset));
    };
    wait_read = [](ReadAhead& self) { return static_cast<ReadAheadAtOnce&>(self).got; };
  }
};

// Every piece read_line delivers from the descriptor, until it says no.
std::vector<Piece> read_pieces(int fd, int* error = nullptr,
                               size_t capacity = LINE_READER_BUFFER_SIZE,
                               LossyByte* lossy = nullptr, ReadAhead* ahead = nullptr) {
  auto reader = std::make_unique<LineReader>();
  open_reader(*reader, fd, capacity);
  if (ahead != nullptr) read_ahead(*reader, *ahead);
  std::vector<Piece> pieces;
  SourceLine line;
  while (read_line(*reader, line)) {
    // The line feed is not counted in `length`, so a line may fill the whole capacity and still
    // report one.
    EXPECT_LE(line.length, capacity);
    // Copied before the next read_line, so the collected pieces do not depend on what happens to
    // the bytes behind `line.text`.
    std::string text(line.text, line.length);
    if (line.has_line_feed) text += '\n';
    pieces.push_back({text, line.continues});
  }
  EXPECT_TRUE(reader->at_end);
  EXPECT_FALSE(read_line(*reader, line)) << "the end of the input stays the end";
  finish_reader(*reader);
  // The reader dies with this function, so the error and the lossy byte are copied out for callers
  // that ask for them.
  if (error != nullptr) *error = reader->error.code;
  if (lossy != nullptr) *lossy = reader->lossy;
  return pieces;
}

std::vector<Piece> read_pieces_of(const std::string& bytes,
                                  size_t capacity = LINE_READER_BUFFER_SIZE,
                                  ReadAhead* ahead = nullptr) {
  MemoryFile file(bytes);
  int error = 0;
  std::vector<Piece> pieces = read_pieces(file.fd(), &error, capacity, nullptr, ahead);
  EXPECT_EQ(error, 0);
  return pieces;
}

std::string all_high_bytes() {
  std::string bytes;
  // The counter is an int because an unsigned char never exceeds 255, which would keep the loop
  // from ending.
  for (int c = 128; c <= 255; ++c) bytes += static_cast<char>(c);
  return bytes;
}

// One row of the table. `name` becomes part of the test's name, so it must be unique and made of
// letters and digits; `input` is a std::string so that it can hold zero bytes.
struct ReadCase {
  const char* name;
  std::string input;
  std::vector<Piece> expected;
  size_t capacity = LINE_READER_BUFFER_SIZE;
};

void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }

class ReadLineTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLineTable, DeliversTheLinesOfDosText) {
  EXPECT_EQ(read_pieces_of(GetParam().input, GetParam().capacity), GetParam().expected);
}

TEST_P(ReadLineTable, DeliversTheSameLinesReadAhead) {
  for (size_t most : {LINE_READER_BUFFER_SIZE, size_t{3}}) {
    // A fresh one for each round, so that no count or result is carried over from the round
    // before.
    ReadAheadAtOnce ahead(most);
    EXPECT_EQ(read_pieces_of(GetParam().input, GetParam().capacity, &ahead), GetParam().expected)
        << "at most " << most << " bytes a read";
  }
}

// Long lines are read with a buffer of 8 bytes.
constexpr size_t SMALL = 8;
const std::string FULL(SMALL, 'a');

// Literals with a zero byte need the `s` suffix, or they would end at that byte. The text after
// \x1A stands in a literal of its own because a hex escape swallows following hex digits, such as
// the E of ENDIF. In the rows with SMALL, a piece that reaches 8 kept bytes is handed over as
// continuing before its line end is seen: 20 letters x come as 8, 8 and 4 with the line feed, and
// exactly 8 letters are followed by a piece holding the line feed alone. Dropped bytes do not
// count, so five a's, two dropped bytes and six b's split after the third b.
INSTANTIATE_TEST_SUITE_P(
    LineReader, ReadLineTable,
    ::testing::Values(
        ReadCase{
            "CrLfBecomesLineFeed", "IF X\r\nENDIF\r\n", {{"IF X\n", false}, {"ENDIF\n", false}}},
        ReadCase{
            "LineFeedAloneEndsALine", "IF X\nENDIF\n", {{"IF X\n", false}, {"ENDIF\n", false}}},
        ReadCase{"CarriageReturnInsideALineIsDropped", "A\rB\n", {{"AB\n", false}}},
        ReadCase{"ZeroByteIsDropped", "A\0B\0\n\0"s, {{"AB\n", false}}},
        ReadCase{"CarriageReturnsBeforeTheLineFeedAreDropped", "A\r\r\r\n", {{"A\n", false}}},
        ReadCase{"EmptyLinesAreLines", "\r\n\n", {{"\n", false}, {"\n", false}}},
        ReadCase{"CtrlZEndsTheInput",
                 "ENDIF\r\n\x1A"
                 "IF X\r\n",
                 {{"ENDIF\n", false}}},
        ReadCase{"CtrlZInsideALineEndsItWithoutLineFeed",
                 "END\x1A"
                 "IF\n",
                 {{"END", false}}},
        ReadCase{"LastLineWithoutLineFeed", "IF X\nENDIF", {{"IF X\n", false}, {"ENDIF", false}}},
        ReadCase{"CarriageReturnAtTheEndOfTheFileIsDropped", "IF X\r", {{"IF X", false}}},
        ReadCase{"EmptyFileGivesNoLine", "", {}}, ReadCase{"OnlyCtrlZGivesNoLine", "\x1A", {}},
        ReadCase{"CtrlZBeforeAnyLineGivesNoLine",
                 "\x1A"
                 "ENDIF\r\n",
                 {}},
        ReadCase{"OnlyCarriageReturnsAndZerosGiveNoLine", "\r\0\r"s, {}},
        ReadCase{"HighBytesPassUnchanged",
                 "? '" + all_high_bytes() + "'\r\n",
                 {{"? '" + all_high_bytes() + "'\n", false}}},
        ReadCase{"LineOfThreeHundredBytesComesWhole",
                 std::string(300, 'a') + "\r\nB\n",
                 {{std::string(300, 'a') + "\n", false}, {"B\n", false}}},
        ReadCase{"LineOfExactlyTheBufferFitsWithItsLineFeed",
                 std::string(SMALL, 'a') + "\r\nB\n",
                 {{FULL, true}, {"\n", false}, {"B\n", false}},
                 SMALL},
        ReadCase{"LinesThatFitTheBufferComeWhole",
                 "abc\r\ndefgh\nij\r\n",
                 {{"abc\n", false}, {"defgh\n", false}, {"ij\n", false}},
                 SMALL},
        ReadCase{"DroppedBytesAfterAFullPieceAreSkipped",
                 FULL + "\r\0\rbc\n"s,
                 {{FULL, true}, {"bc\n", false}},
                 SMALL},
        ReadCase{"CtrlZAfterAFullPieceEndsTheLine",
                 FULL + "\x1A"
                        "bc\n",
                 {{FULL, true}, {"", false}},
                 SMALL},
        ReadCase{"CarriageReturnAtTheEndAfterAFullPiece",
                 FULL + "\r",
                 {{FULL, true}, {"", false}},
                 SMALL},
        ReadCase{"FullPieceAtTheEndOfTheFile", FULL, {{FULL, true}, {"", false}}, SMALL},
        ReadCase{"DroppedBytesDoNotCountTowardsAPiece",
                 "aaaaa\r\0bbbbbb\n"s,
                 {{"aaaaabbb", true}, {"bbb\n", false}},
                 SMALL},
        ReadCase{"LongLineArrivesInOrderedPieces",
                 std::string(20, 'x') + "\r\nB",
                 {{FULL.substr(0, 0) + std::string(8, 'x'), true},
                  {std::string(8, 'x'), true},
                  {std::string(4, 'x') + "\n", false},
                  {"B", false}},
                 SMALL},
        ReadCase{"ShortLineAfterADroppedByteEndsAtItsOwnLineFeed",
                 "A\0B\r\nTEXT\n"s + std::string(70, 'y') + "\r\nC\r\n",
                 {{"AB\n", false},
                  {"TEXT\n", false},
                  {std::string(70, 'y') + "\n", false},
                  {"C\n", false}}},
        ReadCase{"LinesEndingAroundEvery64thByteComeWhole",
                 std::string(61, 'a') + "\r\n" + std::string(62, 'b') + "\r\n" +
                     std::string(63, 'c') + "\n" + std::string(64, 'd') + "\r\n\r\n" +
                     std::string(127, 'e') + "\r\n" + std::string(129, 'f') + "\n",
                 {{std::string(61, 'a') + "\n", false},
                  {std::string(62, 'b') + "\n", false},
                  {std::string(63, 'c') + "\n", false},
                  {std::string(64, 'd') + "\n", false},
                  {"\n", false},
                  {std::string(127, 'e') + "\n", false},
                  {std::string(129, 'f') + "\n", false}}},
        ReadCase{"OtherControlBytesStayInTheLine",
                 "A\fB\x01\r\n\x19\n",
                 {{"A\fB\x01\n", false}, {"\x19\n", false}}},
        ReadCase{"CarriageReturnsAcrossARefillBeforeALineFeed",
                 "abcdefg\r\r\r\r\nxy\n",
                 {{"abcdefg\n", false}, {"xy\n", false}},
                 SMALL}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The bytes after Ctrl-Z are no text, but they are read to see whether
// anything would be lost.
TEST(LineReader, BytesAfterCtrlZAreNoText) {
  int fds[2];
  ASSERT_EQ(make_pipe(fds), 0);
  const std::string bytes =
      "A\r\n\x1A"
      "B\r\n";
  // Seven bytes fit into the empty pipe, so this write can finish before anything reads.
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // Without this the reader could wait for more bytes, as a pipe ends only when its last write end
  // is closed.
  close(fds[1]);
  auto reader = std::make_unique<LineReader>();
  open_reader(*reader, fds[0]);
  SourceLine line;
  ASSERT_TRUE(read_line(*reader, line));
  EXPECT_EQ(std::string(line.text, line.length), "A");
  EXPECT_TRUE(line.has_line_feed);
  EXPECT_FALSE(read_line(*reader, line));
  EXPECT_TRUE(reader->at_end);
  EXPECT_EQ(reader->error.code, 0);
  EXPECT_EQ(reader->lossy.kind, TEXT_AFTER_CTRL_Z);
  // The Ctrl-Z opens the second line and the B behind it is still on that line.
  EXPECT_EQ(reader->lossy.line, 2u);
  close(fds[0]);
}

// A pipe fed a few bytes at a time gives short reads, so the reader meets
// them at chunk boundaries: inside CR LF, inside a long line and right after
// a full piece of a 256-byte buffer. (Not a pipe in packet mode: a read
// shorter than its packet would lose the rest of it.)
TEST(LineReader, ShortReadsGiveTheSameLinesAsOneRead) {
  // The lengths are chosen around the 256-byte capacity. The line of c's takes 257 bytes before
  // its CR LF, but three of them are dropped, so the 254 that remain fit in one piece. The 700 b's
  // do not fit and come as 256, 256 and 188.
  std::string input = "IF X\r\n" + std::string(253, 'a') + "\r\n" + std::string(700, 'b') +
                      "\r\n\r\nDO\0 WHILE\r\n"s + std::string(253, 'c') + "\r\0\r"s + "d\r\n" +
                      "ENDIF\r\n\x1A"
                      "junk";
  int fds[2];
  ASSERT_EQ(make_pipe(fds), 0);
  std::thread feeder([&] {
    size_t done = 0;
    // The chunk sizes run 1, 2, up to 7 and then start again at 1, so the cuts fall at shifting
    // places in the lines.
    for (size_t chunk = 1; done < input.size(); chunk = chunk % 7 + 1) {
      size_t length = std::min(chunk, input.size() - done);
      ssize_t written = write(fds[1], input.data() + done, length);
      if (written <= 0) break;
      done += static_cast<size_t>(written);
    }
    // Reached after a failed write as well, so the reader gets its end of input either way.
    close(fds[1]);
  });
  // Starts at a value that fails the check below unless read_pieces replaces it.
  int error = -1;
  std::vector<Piece> chunked = read_pieces(fds[0], &error, 256);
  // Joined before the read end is closed, so the feeder cannot write into a pipe without a reader,
  // and before `input` and `fds`, which it uses by reference, go away.
  feeder.join();
  close(fds[0]);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(chunked, read_pieces_of(input, 256));
  std::vector<Piece> expected = {{"IF X\n", false},
                                 {std::string(253, 'a') + "\n", false},
                                 {std::string(256, 'b'), true},
                                 {std::string(256, 'b'), true},
                                 {std::string(188, 'b') + "\n", false},
                                 {"\n", false},
                                 {"DO WHILE\n", false},
                                 {std::string(253, 'c') + "d\n", false},
                                 {"ENDIF\n", false}};
  EXPECT_EQ(chunked, expected);
}

// The line feeds handed over that a carriage return stands before in the
// file, however the reads cut the bytes: the usual line, a run of carriage
// returns, a line in pieces, a line feed read after its carriage return,
// and nothing behind a Ctrl-Z.
TEST(LineReader, CountsTheLineFeedsAfterACarriageReturn) {
  struct Row {
    std::string input;
    size_t capacity;
    uint64_t expected;
  };
  // What counts is the line feed, not the carriage returns: two returns before one line feed add
  // 1. In the row with capacity 8, sixteen characters fill two pieces before the CR LF comes, and
  // it still counts once. Line feeds behind the Ctrl-Z add nothing.
  const Row rows[] = {
      {"a\r\nb\nc\r\n", LINE_READER_BUFFER_SIZE, 2},
      {"\r\n\r\n\n\n", LINE_READER_BUFFER_SIZE, 2},
      {"a\r\r\nb\n", LINE_READER_BUFFER_SIZE, 1},
      {"0123456789abcdef\r\nx\n", 8, 1},
      {"abc\r\ndef\r\ngh\nij\r\n", 4, 3},
      {"a\r\nb", LINE_READER_BUFFER_SIZE, 1},
      {"a\r\n\x1A\r\n\r\n", LINE_READER_BUFFER_SIZE, 1},
      {"", LINE_READER_BUFFER_SIZE, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.input));
    // Reads of one byte put a carriage return and its line feed into different reads.
    for (size_t most : {LINE_READER_BUFFER_SIZE, size_t{1}, size_t{3}}) {
      MemoryFile file(row.input);
      ReadAheadAtOnce ahead(most);
      auto reader = std::make_unique<LineReader>();
      open_reader(*reader, file.fd(), row.capacity);
      read_ahead(*reader, ahead);
      SourceLine line;
      // The lines themselves are not looked at; reading them all is what brings the count to its
      // final value.
      while (read_line(*reader, line)) {
      }
      finish_reader(*reader);
      EXPECT_EQ(reader->line_feeds_after_returns, row.expected) << "at most " << most << " a read";
    }
  }
}

// Lines count from 1, and `line` is 0 where nothing is lost.
struct LossyRow {
  std::string input;
  LossyKind kind;
  uint64_t line;
  size_t capacity = LINE_READER_BUFFER_SIZE;
};

// The first byte whose dropping would lose something, and its line; the
// usual line ends and end marks are no loss.
TEST(LineReader, NotesTheFirstByteThatWouldBeLost) {
  const LossyRow rows[] = {
      {"a\r\nb\r\n", NOTHING_LOST, 0},
      {"a\r\r\r\nb\n", NOTHING_LOST, 0},
      {"a\r\n\x1a", NOTHING_LOST, 0},
      {"a\r\n\x1a\x1a\0\r\r\n\n"s, NOTHING_LOST, 0},
      {"a\rb\n", CARRIAGE_RETURN_WITHOUT_LINE_FEED, 1},
      {"a\nb\nc\r", CARRIAGE_RETURN_WITHOUT_LINE_FEED, 3},
      {"a\n\r\r\x1a", CARRIAGE_RETURN_WITHOUT_LINE_FEED, 2},
      {"a\nb\0\rc\n"s, ZERO_BYTE, 2},
      {"a\nb\rc\0\n"s, CARRIAGE_RETURN_WITHOUT_LINE_FEED, 2},
      {"\0"s, ZERO_BYTE, 1},
      {"a\n\x1a\n\nx", TEXT_AFTER_CTRL_Z, 4},
      {"a\x1a \n", TEXT_AFTER_CTRL_Z, 1},
      {"abcdefgh\r\r\r\r\r\r\r\r\r\nx\n", NOTHING_LOST, 0, 8},
      {"abcdefgh\r\r\r\r\r\r\r\r\rx\n", CARRIAGE_RETURN_WITHOUT_LINE_FEED, 1, 8},
      {"a\nbcdefghijklmnop\x1a" + std::string(20, '\0') + "q", TEXT_AFTER_CTRL_Z, 2, 8},
  };
  for (const LossyRow& row : rows) {
    for (bool read_ahead_too : {false, true}) {
      MemoryFile file(row.input);
      LossyByte lossy{};
      ReadAheadAtOnce ahead(3);
      read_pieces(file.fd(), nullptr, row.capacity, &lossy, read_ahead_too ? &ahead : nullptr);
      EXPECT_EQ(lossy.kind, row.kind) << ::testing::PrintToString(row.input) << read_ahead_too;
      EXPECT_EQ(lossy.line, row.line) << ::testing::PrintToString(row.input) << read_ahead_too;
    }
  }
}

// Lines of every length around the buffer's and its front room's, with
// CR LF, lone LF, dropped bytes and a Ctrl-Z with text behind it.
std::string ragged_text() {
  std::string text;
  for (int i = 0; i < 400; ++i) {
    // Since 7 and 150 share no factor, any 150 lines in a row go through each length from 0 to 149
    // once.
    text += std::string(static_cast<size_t>(i * 7 % 150), static_cast<char>('a' + i % 26));
    // Two bytes, a zero byte and the letter x. As i starts at 0 with an empty run, the text begins
    // with that zero byte.
    if (i % 11 == 0) text += "\0x"s;
    // A line end follows directly, so this gives CR LF or CR CR LF, never a carriage return inside
    // the line.
    if (i % 13 == 0) text += "\r";
    text += i % 3 == 0 ? "\n" : "\r\n";
  }
  return text + "\x1A\r\nlast";
}

// The read ahead takes over once the buffer is filled: it then makes every
// read, whether its parts fit behind the unfinished line or not, and the
// reader hands over what it would without it.
TEST(LineReader, ReadAheadGivesTheSameLinesAndLossyByte) {
  std::string text = ragged_text();
  for (size_t capacity : {size_t{64}, size_t{256}, LINE_READER_BUFFER_SIZE}) {
    MemoryFile plain_file(text);
    LossyByte plain_lossy{};
    std::vector<Piece> plain = read_pieces(plain_file.fd(), nullptr, capacity, &plain_lossy);
    for (size_t most : {size_t{1}, size_t{5}, size_t{61}, capacity}) {
      MemoryFile file(text);
      ReadAheadAtOnce ahead(most);
      int error = -1;
      LossyByte lossy{};
      // Equal pieces mean that long lines are also cut at the same places, not just that the text
      // agrees.
      EXPECT_EQ(read_pieces(file.fd(), &error, capacity, &lossy, &ahead), plain)
          << capacity << " bytes, at most " << most << " a read";
      EXPECT_EQ(error, 0);
      EXPECT_EQ(lossy.kind, plain_lossy.kind);
      EXPECT_EQ(lossy.line, plain_lossy.line);
      // A text that fits in the buffer may leave the read ahead nothing to do, so reads are
      // expected only for a longer one.
      if (capacity < text.size()) {
        EXPECT_GT(ahead.reads, 1) << capacity << " bytes, at most " << most << " a read";
      }
    }
  }
}

TEST(LineReader, ReadAheadErrorEndsTheInputWithItsErrnoAndEintrIsRetried) {
  std::string text = ragged_text();
  MemoryFile plain_file(text);
  std::vector<Piece> plain = read_pieces(plain_file.fd(), nullptr, 64);
  for (int failure : {EIO, EINTR}) {
    MemoryFile file(text);
    ReadAheadAtOnce ahead(20);
    // A later read than the first, so that some lines are delivered before the failure.
    ahead.failing = 3;
    ahead.failure = failure;
    int error = -1;
    std::vector<Piece> pieces = read_pieces(file.fd(), &error, 64, nullptr, &ahead);
    // An interrupted read must leave no trace: the input comes complete and without an error.
    if (failure == EINTR) {
      EXPECT_EQ(error, 0);
      EXPECT_EQ(pieces, plain);
      continue;
    }
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(ahead.reads, 3) << "no read after the one that failed";
    // Must stop the test here if it fails, because the range taken from `plain` below would
    // otherwise run past its end.
    ASSERT_LT(pieces.size(), plain.size());
    pieces.pop_back();  // the line the error cut short
    EXPECT_EQ(pieces, std::vector<Piece>(plain.begin(), plain.begin() + pieces.size()));
  }
}

TEST(LineReader, ReadErrorEndsTheInputWithItsErrno) {
#ifdef _WIN32
  GTEST_SKIP() << "a directory cannot be opened as a descriptor on Windows";
#else
  // Opening a directory for reading works, but reading from it fails with EISDIR, so the error
  // comes before any line.
  int directory = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  int error = 0;
  EXPECT_TRUE(read_pieces(directory, &error).empty());
  EXPECT_EQ(error, EISDIR);
  close(directory);
#endif
}

}  // namespace
}  // namespace marqueth
