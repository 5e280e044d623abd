/*
 * Checks how the scanner tells code from strings and comments by letting it upper-case only the
 * code in a copy of the text. The scan record carries state from one call to the next, so a line
 * can be fed in pieces and a block comment can run across lines. A new line is announced with
 * start_scan_line before its text is scanned.
 */
#include "format/harbour_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace marqueth {
namespace {

struct ScanRow {
  const char* text;
  bool ends_in_semicolon;
  int mode_at_end;
  const char* upper_cased;  // the text with its code in upper case
};

// Each row from the start of a line, in one piece.
TEST(HarbourScan, TellsCodeFromStringsAndComments) {
  const ScanRow rows[] = {
      {"x := a + ;", true, SCAN_CODE, "X := A + ;"},
      {"x := \"a;\"", false, SCAN_CODE, "X := \"a;\""},
      {"x := 'it''s' ; // note;", true, SCAN_LINE_COMMENT, "X := 'it''s' ; // note;"},
      {"x := a[ 1 ] + [b;]", false, SCAN_CODE, "X := A[ 1 ] + [b;]"},
      {"return [it; is]", false, SCAN_CODE, "RETURN [it; is]"},
      {"a ; return [b]", false, SCAN_CODE, "A ; RETURN [b]"},
      {"y := e\"q\\\"r;\" + z", false, SCAN_CODE, "Y := E\"q\\\"r;\" + Z"},
      {"f( a ) && b ;", false, SCAN_LINE_COMMENT, "F( A ) && b ;"},
      {"a /* b ; */ c ;", true, SCAN_CODE, "A /* b ; */ C ;"},
      {"a /* b", false, SCAN_BLOCK_COMMENT, "A /* b"},
      {"a /*/ b", false, SCAN_BLOCK_COMMENT, "A /*/ b"},
      {"a ; /* b */", true, SCAN_CODE, "A ; /* b */"},
  };
  for (const ScanRow& row : rows) {
    HarbourScan scan{};
    start_scan_line(scan, false);
    std::string text = row.text;
    // The copy starts equal to the text, so letters the scanner leaves alone compare unchanged.
    std::string copy = text;
    size_t position = 0;
    while (position < text.size()) {
      // One call may stop at a separator, so the loop goes on from the count it returns, moving
      // text and copy together to keep their positions matched.
      position += scan_harbour_text(scan, text.data() + position, text.size() - position,
                                    &copy[position], 'A');
    }
    EXPECT_EQ(scan.ends_in_semicolon, row.ends_in_semicolon) << row.text;
    EXPECT_EQ(scan.mode, row.mode_at_end) << row.text;
    EXPECT_EQ(copy, row.upper_cased) << row.text;
  }
}

TEST(HarbourScan, ABlockCommentGoesOnIntoTheNextLine) {
  HarbourScan scan{};
  start_scan_line(scan, false);
  const char first[] = "x := 1 /* one";
  scan_harbour_text(scan, first, sizeof first - 1, nullptr, NO_CASE_CHANGE);
  // The record is not cleared between the lines; "two" staying in lower case shows that the open
  // comment was carried over.
  start_scan_line(scan, false);
  const char second[] = "two */ y ;";
  std::string copy = second;
  scan_harbour_text(scan, second, sizeof second - 1, &copy[0], 'A');
  EXPECT_EQ(copy, "two */ Y ;");
  EXPECT_TRUE(scan.ends_in_semicolon);
}

TEST(HarbourScan, StopsAfterEachSeparatorAndFindsCodeBlockHeads) {
  HarbourScan scan{};
  start_scan_line(scan, false);
  const char text[] = "a ; b ; c := {| x, y |";
  EXPECT_EQ(scan_harbour_text(scan, text, sizeof text - 1, nullptr, NO_CASE_CHANGE), 3u);
  // The first call took "a ;", 3 characters, and this one takes " b ;", 4 more, so the last piece
  // starts at 7. The sizes passed also leave out the array's terminating zero.
  EXPECT_EQ(scan_harbour_text(scan, text + 3, sizeof text - 4, nullptr, NO_CASE_CHANGE), 4u);
  scan_harbour_text(scan, text + 7, sizeof text - 8, nullptr, NO_CASE_CHANGE);
  EXPECT_TRUE(scan.ends_in_codeblock_header);
  const char whole[] = "c := {| x | x + 1 }";
  start_scan_line(scan, false);
  scan_harbour_text(scan, whole, sizeof whole - 1, nullptr, NO_CASE_CHANGE);
  // The block's body follows its parameters here, so the text no longer ends in the head.
  EXPECT_FALSE(scan.ends_in_codeblock_header);
}

}  // namespace
}  // namespace marqueth
