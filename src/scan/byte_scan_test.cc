/*
 * Checks the block-wise byte scans in two ways. Fixed cases compare the results with positions and
 * counts worked out by hand; where SSE2 is compiled in, the sse2 and scalar variants also get the
 * same input and must give the same answer. Texts passed to the scans directly as buffers carry
 * LOAD_SLACK spare bytes, since whole-block loads and stores may run past the length. The
 * randomized test draws from a fixed seed, so a failing round comes up again when the same build
 * is rerun.
 */
#include "scan/byte_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace marqueth {
namespace {

TEST(ByteScan, FixedCasesFindTheFirstByte) {
  char text[16 + LOAD_SLACK] = "ab\rc\nd";
  // The return at index 2 wins over the line feed at 4 although the line feed is named first:
  // position decides, not the order of the arguments.
  EXPECT_EQ(find_any_of(text, 6, '\n', '\r', 0, 26), 2u);
  EXPECT_EQ(find_any_of(text, 2, '\n', '\r', 0, 26), 2u) << "nothing is found past the limit";
  EXPECT_EQ(find_any_in(text, 6, "xdc"), 3u);
  EXPECT_EQ(find_any_in(text, 3, "xdc"), 3u) << "nothing is found past the limit";
  EXPECT_EQ(find_either(text, 6, 'c', 'd'), 3u);
  EXPECT_EQ(find_neither(text, 6, 'a', 'b'), 2u);
  EXPECT_EQ(find_neither(text, 0, 'a', 'b'), 0u);
  EXPECT_EQ(byte_mask64(text, '\n'), uint64_t{1} << 4);
  EXPECT_EQ(byte_mask64(text, 'x'), 0u);
  EXPECT_EQ(control_mask64(text) & 0x3F, uint64_t{1} << 2 | uint64_t{1} << 4);
  // Of the 64 bits, six belong to the text; the other 58 stand for the array's zero-filled rest,
  // and a zero byte counts as a control byte.
  EXPECT_EQ(control_mask64(text) >> 6, uint64_t{0x3FFFFFFFFFFFFFF}) << "the zero bytes behind";
  // The three flips work in place on the same text, each starting from what the last one left, so
  // their order matters. A first letter of 'a' turns lower case into upper, 'A' the reverse.
  EXPECT_EQ(flip_case_up_to(text, text, 6, 'a', 'c', 'x', 'y', 'z'), 3u);
  EXPECT_EQ(std::string(text, 6), "AB\rc\nd") << "flipped up to the c";
  EXPECT_EQ(flip_case_up_to(text, text, 6, 'A', '\n', 'x', 'y', 'z'), 4u);
  EXPECT_EQ(std::string(text, 6), "ab\rc\nd") << "flipped back up to the line feed";
  EXPECT_EQ(flip_case_up_to(text, text, 6, 'a', 'x', 'x', 'y', 'z'), 6u);
  EXPECT_EQ(std::string(text, 6), "AB\rC\nD") << "nothing found: flipped up to the limit";
}

TEST(ByteScan, LineFeedsAreCountedWithTheReturnsBeforeThem) {
  // A return at a block's last byte, one before the text, one alone.
  std::string text = "\na\r\nbcdefghijkl\r\nx\r\ry\n\n";
  // The last argument is the byte taken to stand before the text. Line feeds stand at 0, 3, 16, 21
  // and 22; those at 3 and 16 follow a return in the text, and the one at 0 follows this argument.
  LineFeedCount count = count_line_feeds(text.data(), text.size(), '\r');
  EXPECT_EQ(count.line_feeds, 5u);
  EXPECT_EQ(count.after_returns, 3u) << "the first line feed follows the return before the text";
  count = count_line_feeds(text.data(), text.size(), 'x');
  EXPECT_EQ(count.after_returns, 2u);
  // Long enough that a byte's count would pass 255 in blocks.
  std::string lines(9000, '\n');
  // Returns replace the even indexes below 4000, 2000 in all. Each has a line feed at the odd
  // index after it, which leaves 9000 - 2000 = 7000 line feeds.
  for (size_t i = 0; i < 4000; i += 2) lines[i] = '\r';
  count = count_line_feeds(lines.data(), lines.size(), 'x');
  EXPECT_EQ(count.line_feeds, 7000u);
  EXPECT_EQ(count.after_returns, 2000u);
}

#ifdef __SSE2__
// Random text over a few bytes that the scans look for, some letters of
// both cases, the letters' neighbours in the code table and high bytes, so
// that every kind of byte stands at every position of a block.
std::vector<char> random_text(std::mt19937& random, size_t length) {
  static const char ALPHABET[] = "\n\r\0\x1A \t\"'[]=@`{azAZmM\x7F\x80\xC1\xE1\xFF";
  // sizeof counts the zero byte inside the literal, where strlen would stop, and also the
  // terminator; the last index to draw is therefore sizeof - 2.
  std::uniform_int_distribution<size_t> pick(0, sizeof ALPHABET - 2);
  std::vector<char> text(length + LOAD_SLACK);
  // The slack is filled with the same bytes, so a scan that forgot its limit could find a match
  // there and be noticed.
  for (char& c : text) c = ALPHABET[pick(random)];
  return text;
}

TEST(ByteScan, Sse2AndScalarFindTheSameControlBytes) {
  for (int value = 0; value < 256; ++value) {
    char text[64 + LOAD_SLACK] = {};
    // The filler must not be a control byte itself: with the array's zeros left in place, every
    // bit would be set and the byte under test would not show.
    std::memset(text, 'x', 64);
    text[value % 64] = static_cast<char>(value);
    ASSERT_EQ(sse2::control_mask64(text), scalar::control_mask64(text)) << value;
    bool found = (scalar::control_mask64(text) >> (value % 64) & 1) != 0;
    // Backspace, tab and vertical tab are left out of the mask. Values from 128 up must stay out
    // too, though as signed chars they compare below 32.
    ASSERT_EQ(found, value < 32 && value != 8 && value != 9 && value != 11) << value;
  }
}

TEST(ByteScan, Sse2AndScalarFlipTheSameBytes) {
  for (int value = 0; value < 256; ++value) {
    for (char first_letter : {'a', 'A'}) {
      // Within one step of 32 bytes, a whole one and past it; all bytes alike.
      for (size_t length : {size_t{1}, size_t{17}, size_t{32}, size_t{45}}) {
        std::vector<char> sse2_text(length + LOAD_SLACK, static_cast<char>(value));
        std::vector<char> scalar_text = sse2_text;
        sse2::flip_case_up_to(sse2_text.data(), sse2_text.data(), length, first_letter, '=', '"',
                              '\'', '[');
        scalar::flip_case_up_to(scalar_text.data(), scalar_text.data(), length, first_letter, '=',
                                '"', '\'', '[');
        // Whole vectors are compared, slack included, so a variant that alone changed bytes behind
        // the length fails here.
        ASSERT_EQ(sse2_text, scalar_text) << value << " " << first_letter << " " << length;
      }
    }
  }
}

TEST(ByteScan, Sse2AndScalarAgreeOnRandomText) {
  std::mt19937 random(12);
  // Lengths from 0 to 200 cover empty text, text shorter than one block of 16, and several blocks
  // with or without a remainder.
  std::uniform_int_distribution<size_t> length_of(0, 200);
  const char TARGETS[] = "\n\r\0\x1A \t\"'[a";
  std::uniform_int_distribution<size_t> target(0, sizeof TARGETS - 2);
  for (int round = 0; round < 20000; ++round) {
    size_t length = length_of(random);
    std::vector<char> text = random_text(random, length);
    // The four targets are drawn independently, so the same byte may be passed more than once.
    char a = TARGETS[target(random)], b = TARGETS[target(random)];
    char c = TARGETS[target(random)], d = TARGETS[target(random)];
    ASSERT_EQ(sse2::find_any_of(text.data(), length, a, b, c, d),
              scalar::find_any_of(text.data(), length, a, b, c, d));
    ASSERT_EQ(sse2::find_any_in(text.data(), length, "\"'[a"),
              scalar::find_any_in(text.data(), length, "\"'[a"));
    ASSERT_EQ(sse2::find_either(text.data(), length, a, b),
              scalar::find_either(text.data(), length, a, b));
    ASSERT_EQ(sse2::find_neither(text.data(), length, a, b),
              scalar::find_neither(text.data(), length, a, b));
    // The masks take no length and cover 64 bytes; for a shorter text they reach into the slack,
    // which makes them readable even at length 0.
    ASSERT_EQ(sse2::byte_mask64(text.data(), a), scalar::byte_mask64(text.data(), a));
    ASSERT_EQ(sse2::control_mask64(text.data()), scalar::control_mask64(text.data()));

    char first_letter = round % 2 == 0 ? 'a' : 'A';
    // Each variant flips its own copy, because the unflipped text is still the source for the
    // steps below.
    std::vector<char> up_to_sse2 = text, up_to_scalar = text;
    ASSERT_EQ(sse2::flip_case_up_to(up_to_sse2.data(), up_to_sse2.data(), length, first_letter, a,
                                    b, c, d),
              scalar::flip_case_up_to(up_to_scalar.data(), up_to_scalar.data(), length,
                                      first_letter, a, b, c, d));
    ASSERT_EQ(up_to_sse2, up_to_scalar) << "only the bytes before the one found are flipped";
    // The destinations start as copies of the text, so bytes from the stop onward already match
    // the in-place result. Only the first `length` bytes are compared, which leaves open what is
    // written behind them.
    std::vector<char> into_sse2 = text, into_scalar = text;
    sse2::flip_case_up_to(into_sse2.data(), text.data(), length, first_letter, a, b, c, d);
    scalar::flip_case_up_to(into_scalar.data(), text.data(), length, first_letter, a, b, c, d);
    ASSERT_EQ(std::memcmp(into_sse2.data(), up_to_sse2.data(), length), 0)
        << "flipped from the text into its copy as in place";
    ASSERT_EQ(std::memcmp(into_scalar.data(), up_to_scalar.data(), length), 0);

    // The destinations need slack as well, as a copy in whole blocks may write past `length`.
    std::vector<char> blocks_sse2(length + LOAD_SLACK), blocks_scalar(length + LOAD_SLACK);
    sse2::copy_blocks(blocks_sse2.data(), text.data(), length);
    scalar::copy_blocks(blocks_scalar.data(), text.data(), length);
    ASSERT_EQ(std::memcmp(blocks_sse2.data(), blocks_scalar.data(), length), 0);

    // The byte before the text matters only when the text begins with a line feed; every third
    // round makes that one count as following a return.
    char before = round % 3 == 0 ? '\r' : 'x';
    LineFeedCount feeds_sse2 = sse2::count_line_feeds(text.data(), length, before);
    LineFeedCount feeds_scalar = scalar::count_line_feeds(text.data(), length, before);
    ASSERT_EQ(feeds_sse2.line_feeds, feeds_scalar.line_feeds);
    ASSERT_EQ(feeds_sse2.after_returns, feeds_scalar.after_returns);

    std::vector<char> filled_sse2 = text, filled_scalar = text;
    sse2::fill_blocks(filled_sse2.data(), a, length);
    scalar::fill_blocks(filled_scalar.data(), a, length);
    ASSERT_EQ(std::memcmp(filled_sse2.data(), filled_scalar.data(), length), 0);
  }
}
#endif

}  // namespace
}  // namespace marqueth
