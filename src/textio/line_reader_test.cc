#include "textio/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "textio/memory_file_for_tests.h"

namespace marqueth {
namespace {

using namespace std::string_literals;

struct Piece {
  std::string text;
  bool continues;
  bool operator==(const Piece& other) const {
    return text == other.text && continues == other.continues;
  }
};

void PrintTo(const Piece& piece, std::ostream* out) {
  *out << ::testing::PrintToString(piece.text) << (piece.continues ? " (continues)" : "");
}

// Every piece read_line delivers from the descriptor, until it says no.
std::vector<Piece> read_pieces(int fd, int* error = nullptr,
                               size_t capacity = LINE_READER_BUFFER_SIZE,
                               LossyByte* lossy = nullptr) {
  auto reader = std::make_unique<LineReader>();
  open_reader(*reader, fd, capacity);
  std::vector<Piece> pieces;
  SourceLine line;
  while (read_line(*reader, line)) {
    EXPECT_LE(line.length, capacity);
    std::string text(line.text, line.length);
    if (line.has_line_feed) text += '\n';
    pieces.push_back({text, line.continues});
  }
  EXPECT_TRUE(reader->at_end);
  EXPECT_FALSE(read_line(*reader, line)) << "the end of the input stays the end";
  if (error != nullptr) *error = reader->error;
  if (lossy != nullptr) *lossy = reader->lossy;
  return pieces;
}

std::vector<Piece> read_pieces_of(const std::string& bytes,
                                  size_t capacity = LINE_READER_BUFFER_SIZE) {
  MemoryFile file(bytes);
  int error = 0;
  std::vector<Piece> pieces = read_pieces(file.fd(), &error, capacity);
  EXPECT_EQ(error, 0);
  return pieces;
}

std::string all_high_bytes() {
  std::string bytes;
  for (int c = 128; c <= 255; ++c) bytes += static_cast<char>(c);
  return bytes;
}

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

// Long lines are read with a buffer of 8 bytes.
constexpr size_t SMALL = 8;
const std::string FULL(SMALL, 'a');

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
        ReadCase{"CarriageReturnsAcrossARefillBeforeALineFeed",
                 "abcdefg\r\r\r\r\nxy\n",
                 {{"abcdefg\n", false}, {"xy\n", false}},
                 SMALL}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The bytes after Ctrl-Z are no text, but they are read to see whether
// anything would be lost.
TEST(LineReader, BytesAfterCtrlZAreNoText) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string bytes =
      "A\r\n\x1A"
      "B\r\n";
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  auto reader = std::make_unique<LineReader>();
  open_reader(*reader, fds[0]);
  SourceLine line;
  ASSERT_TRUE(read_line(*reader, line));
  EXPECT_EQ(std::string(line.text, line.length), "A");
  EXPECT_TRUE(line.has_line_feed);
  EXPECT_FALSE(read_line(*reader, line));
  EXPECT_TRUE(reader->at_end);
  EXPECT_EQ(reader->error, 0);
  EXPECT_EQ(reader->lossy.kind, TEXT_AFTER_CTRL_Z);
  EXPECT_EQ(reader->lossy.line, 2u);
  close(fds[0]);
}

// A pipe fed a few bytes at a time gives short reads, so the reader meets
// them at chunk boundaries: inside CR LF, inside a long line and right after
// a full piece of a 256-byte buffer. (Not a pipe in packet mode: a read
// shorter than its packet would lose the rest of it.)
TEST(LineReader, ShortReadsGiveTheSameLinesAsOneRead) {
  std::string input = "IF X\r\n" + std::string(253, 'a') + "\r\n" + std::string(700, 'b') +
                      "\r\n\r\nDO\0 WHILE\r\n"s + std::string(253, 'c') + "\r\0\r"s + "d\r\n" +
                      "ENDIF\r\n\x1A"
                      "junk";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread feeder([&] {
    size_t done = 0;
    for (size_t chunk = 1; done < input.size(); chunk = chunk % 7 + 1) {
      size_t length = std::min(chunk, input.size() - done);
      ssize_t written = write(fds[1], input.data() + done, length);
      if (written <= 0) break;
      done += static_cast<size_t>(written);
    }
    close(fds[1]);
  });
  int error = -1;
  std::vector<Piece> chunked = read_pieces(fds[0], &error, 256);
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
    MemoryFile file(row.input);
    LossyByte lossy{};
    read_pieces(file.fd(), nullptr, row.capacity, &lossy);
    EXPECT_EQ(lossy.kind, row.kind) << ::testing::PrintToString(row.input);
    EXPECT_EQ(lossy.line, row.line) << ::testing::PrintToString(row.input);
  }
}

TEST(LineReader, ReadErrorEndsTheInputWithItsErrno) {
  int directory = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  int error = 0;
  EXPECT_TRUE(read_pieces(directory, &error).empty());
  EXPECT_EQ(error, EISDIR);
  close(directory);
}

}  // namespace
}  // namespace marqueth
