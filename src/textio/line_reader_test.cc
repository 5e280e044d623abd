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
std::vector<Piece> read_pieces(int fd, int* error = nullptr) {
  auto reader = std::make_unique<LineReader>();
  open_reader(*reader, fd);
  std::vector<Piece> pieces;
  SourceLine line;
  while (read_line(*reader, line)) {
    EXPECT_LE(line.length, SOURCE_LINE_MAX);
    std::string text(line.text, line.length);
    if (line.has_line_feed) text += '\n';
    pieces.push_back({text, line.continues});
  }
  EXPECT_TRUE(reader->at_end);
  EXPECT_FALSE(read_line(*reader, line)) << "the end of the input stays the end";
  if (error != nullptr) *error = reader->error;
  return pieces;
}

std::vector<Piece> read_pieces_of(const std::string& bytes) {
  MemoryFile file(bytes);
  int error = 0;
  std::vector<Piece> pieces = read_pieces(file.fd(), &error);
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
};

void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }

class ReadLineTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLineTable, DeliversTheLinesOfDosText) {
  EXPECT_EQ(read_pieces_of(GetParam().input), GetParam().expected);
}

const std::string FULL(SOURCE_LINE_MAX, 'a');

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
        ReadCase{"LineOfExactlyTheBufferFitsWithItsLineFeed",
                 std::string(SOURCE_LINE_MAX - 1, 'a') + "\r\nB\n",
                 {{std::string(SOURCE_LINE_MAX - 1, 'a') + "\n", false}, {"B\n", false}}},
        ReadCase{"LineFeedAfterAFullPieceIsAPieceOfItsOwn",
                 FULL + "\nB\n",
                 {{FULL, true}, {"\n", false}, {"B\n", false}}},
        ReadCase{"CrLfAfterAFullPieceStillContinuesTheLine",
                 FULL + "\r\nB\n",
                 {{FULL, true}, {"\n", false}, {"B\n", false}}},
        ReadCase{"DroppedBytesAfterAFullPieceAreSkipped",
                 FULL + "\r\0\rbc\n"s,
                 {{FULL, true}, {"bc\n", false}}},
        ReadCase{"CtrlZAfterAFullPieceEndsTheLine",
                 FULL + "\x1A"
                        "bc\n",
                 {{FULL, false}}},
        ReadCase{"CarriageReturnAtTheEndAfterAFullPiece", FULL + "\r", {{FULL, false}}},
        ReadCase{"FullPieceAtTheEndOfTheFile", FULL, {{FULL, false}}},
        ReadCase{"CarriageReturnsDoNotCountTowardsAPiece",
                 std::string(200, 'a') + "\r" + std::string(100, 'b') + "\n",
                 {{std::string(200, 'a') + std::string(53, 'b'), true},
                  {std::string(47, 'b') + "\n", false}}},
        ReadCase{"LongLineArrivesInOrderedPieces",
                 std::string(600, 'x') + "\r\nB",
                 {{std::string(253, 'x'), true},
                  {std::string(253, 'x'), true},
                  {std::string(94, 'x') + "\n", false},
                  {"B", false}}},
        ReadCase{"LineOfTwoFullPiecesAndItsLineFeed",
                 std::string(2 * SOURCE_LINE_MAX, 'x') + "\n",
                 {{std::string(253, 'x'), true}, {std::string(253, 'x'), true}, {"\n", false}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Ctrl-Z and the bytes after it are never read from the descriptor.
TEST(LineReader, NothingAfterCtrlZIsRead) {
  int fds[2];
  ASSERT_EQ(make_pipe(fds), 0);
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
  close(fds[0]);
}

// A pipe in packet mode hands each write to one read, so the reader meets a
// short read at every chunk boundary: inside CR LF, inside a long line and
// right after a full piece.
TEST(LineReader, ShortReadsGiveTheSameLinesAsOneRead) {
  std::string input = "IF X\r\n" + std::string(253, 'a') + "\r\n" + std::string(700, 'b') +
                      "\r\n\r\nDO\0 WHILE\r\n"s + std::string(253, 'c') + "\r\0\r"s + "d\r\n" +
                      "ENDIF\r\n\x1A"
                      "junk";
  int fds[2];
#ifdef O_DIRECT
  if (pipe2(fds, O_DIRECT) != 0) {
    ASSERT_EQ(pipe(fds), 0);
  }
#else
  // No packet mode: the short reads come where the reader overtakes the feeder.
  ASSERT_EQ(make_pipe(fds), 0);
#endif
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
  std::vector<Piece> chunked = read_pieces(fds[0], &error);
  feeder.join();
  close(fds[0]);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(chunked, read_pieces_of(input));
  std::vector<Piece> expected = {{"IF X\n", false},
                                 {std::string(253, 'a'), true},
                                 {"\n", false},
                                 {std::string(253, 'b'), true},
                                 {std::string(253, 'b'), true},
                                 {std::string(194, 'b') + "\n", false},
                                 {"\n", false},
                                 {"DO WHILE\n", false},
                                 {std::string(253, 'c'), true},
                                 {"d\n", false},
                                 {"ENDIF\n", false}};
  EXPECT_EQ(chunked, expected);
}

TEST(LineReader, ReadErrorEndsTheInputWithItsErrno) {
#ifdef _WIN32
  GTEST_SKIP() << "a directory cannot be opened as a descriptor on Windows";
#else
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
