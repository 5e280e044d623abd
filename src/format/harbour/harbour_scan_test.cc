/*
 * Checks the scanner by feeding it short lines and comparing the state it ends in, the bytes it
 * says it followed and the copy whose letter case it changed. Each scan begins from a zeroed
 * HarbourScan and start_scan_line. Where case is to change, start_statement_case comes before the
 * scan, and since a scan stops after a ';' in code, loops call it again until the line is used up.
 * The shortcut over a line's plain start is tested against the byte-by-byte scan, which serves as
 * the reference for where it stops and what state it leaves. Braces in inline C are counted
 * without any scan state.
 */
#include "format/harbour/harbour_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace marqueth {
namespace {

// A statement that begins with a keyword and goes on with an expression.
constexpr StatementCase KEYWORD_FIRST{1, CLAUSES_NONE, true, false};

struct ScanRow {
  const char* text;
  bool ends_in_semicolon;
  int mode_at_end;
  const char* upper_cased;  // the text with its code's keywords in upper case
};

// Each row from the start of a line, in one piece.
TEST(HarbourScan, TellsCodeFromStringsAndComments) {
  const ScanRow rows[] = {
      {"x := a + ;", true, SCAN_CODE, "x := a + ;"},
      {"local x := \"a;\"", false, SCAN_CODE, "LOCAL x := \"a;\""},
      {"x := 'it''s' ; // note;", true, SCAN_LINE_COMMENT, "x := 'it''s' ; // note;"},
      {"x := a[ 1 ] + [b;]", false, SCAN_CODE, "x := a[ 1 ] + [b;]"},
      {"return [it; is]", false, SCAN_CODE, "RETURN [it; is]"},
      {"a ; return [b]", false, SCAN_CODE, "a ; RETURN [b]"},
      {"y := e\"q\\\"r;\" + z", false, SCAN_CODE, "y := e\"q\\\"r;\" + z"},
      {"f( a ) && if ;", false, SCAN_LINE_COMMENT, "f( a ) && if ;"},
      {"if /* if ; */ nil ;", true, SCAN_CODE, "IF /* if ; */ NIL ;"},
      {"next /* b", false, SCAN_BLOCK_COMMENT, "NEXT /* b"},
      {"a /*/ b", false, SCAN_BLOCK_COMMENT, "a /*/ b"},
      {"a ; /* b */", true, SCAN_CODE, "a ; /* b */"},
      {"local s := <<TXT>>if ;", false, SCAN_MARKED_STRING, "LOCAL s := <<TXT>>if ;"},
      {"s := <<A>>if<<B>> <<A>> + nil ;", true, SCAN_CODE, "s := <<A>>if<<B>> <<A>> + NIL ;"},
      {"x := a << b >> nil ;", true, SCAN_CODE, "x := a << b >> NIL ;"},
  };
  for (const ScanRow& row : rows) {
    HarbourScan scan{};
    start_scan_line(scan, false);
    std::string text = row.text;
    std::string copy = text;
    size_t position = 0;
    // "a ; return [b]" takes two rounds: the first call returns 3, just past the ';', and the
    // second begins a new statement, so return counts as a leading word and is changed. The text
    // and the copy are indexed by the same position and must stay equally long.
    while (position < text.size()) {
      start_statement_case(scan, KEYWORD_FIRST);
      position += scan_harbour_text(scan, text.data() + position, text.size() - position,
                                    &copy[position], 'A');
    }
    EXPECT_EQ(scan.ends_in_semicolon, row.ends_in_semicolon) << row.text;
    EXPECT_EQ(scan.mode, row.mode_at_end) << row.text;
    EXPECT_EQ(copy, row.upper_cased) << row.text;
  }
}

// The scan's state after a line, or a line's start, that no case changes in.
struct ScanState {
  int mode;
  bool after_operand, ends_in_semicolon, ends_in_brace, ends_in_codeblock_header, saw_inline;
  char previous;
  size_t word_length, inline_match;
  int statement_tokens, codeblock_header;
  // A field added to ScanState has to be compared here and filled in state_of as well, or a
  // difference in it goes unnoticed. The depth of parentheses is left out because
  // pass_over_plain_start does not keep it up to date.
  bool operator==(const ScanState& other) const {
    return mode == other.mode && after_operand == other.after_operand &&
           ends_in_semicolon == other.ends_in_semicolon && ends_in_brace == other.ends_in_brace &&
           ends_in_codeblock_header == other.ends_in_codeblock_header &&
           saw_inline == other.saw_inline && previous == other.previous &&
           word_length == other.word_length && inline_match == other.inline_match &&
           statement_tokens == other.statement_tokens && codeblock_header == other.codeblock_header;
  }
};

// The values are matched to ScanState's fields by position. Five bools stand side by side there,
// so two of them swapped would still compile and compare the wrong things.
ScanState state_of(const HarbourScan& scan) {
  return {scan.mode,
          scan.after_operand,
          scan.ends_in_semicolon,
          scan.ends_in_brace,
          scan.ends_in_codeblock_header,
          scan.saw_inline,
          scan.previous,
          scan.word_length,
          scan.inline_match,
          scan.statement_tokens,
          scan.codeblock_header};
}

// A line's start passed over at once leaves the scan as following it byte
// by byte does, there and at the line's end, on a line of its own and as
// a statement's continuation.
TEST(HarbourScan, PassesOverALinesStartAsItsScanWould) {
  const struct {
    const char* text;
    // Equal to the text's length where the whole line is passed over, otherwise the index of the
    // first byte left to the scan. In "x := \"{|a|\" + b {" the brace in the string is skipped,
    // but the one at index 16 ends the line's code and must be seen by the scan, so 16 is
    // expected.
    size_t passed;  // where the scan must follow the line byte by byte
  } rows[] = {
      {"x := Foo( a, b ) + hb_Bar( c )", 30},
      {"IF x > 1 .AND. y == 2", 21},
      {"HB_INLINE( a ) {", 15},
      {"HB_INLINE( a ) ;", 15},
      {"x := hb_inline", 14},
      {"x := HB_INL", 11},
      {"hb_inlinex( 1 ) + HB_INLINE ;", 28},
      {"RETURN [it]", 11},
      {"x := a[ 1 ]", 11},
      {"   y := e\"q\"", 9},
      {"f( a, b ) // c", 10},
      {"s := <<A>> b", 5},
      {"a ) ] } | ( \"s\"", 15},
      // Strings that close on the line are passed over, and punctuation that
      // opens nothing, up to the next byte to follow.
      {"x := \"a;b\" + 'c[d' + y", 22},
      {"x := \"a\" + z[ 1 ]", 17},
      {"x := \"a\" + z[ 1 ] + [b", 20},
      {"x := a / b & c < d", 18},
      {"x := a /* c */", 7},
      {"x := a && c", 7},
      {"x := a<<b", 9},
      {"x := a <<AB>> b", 7},
      {"x := \"abc", 5},
      {"? 'it''s' ; y", 10},
      {"x := E\"a\\\"b\"", 6},
      {"s := \"HB_INLINE\" + hb_inline", 28},
      {"x := \"{|a|\" + b {", 16},
      // Braces and code block heads that code follows on the line.
      {"a := { 1, { 2 } }", 17},
      {"a := {|x, y| x + y }", 20},
      {"a := { |x| x } + {||.T.}", 24},
      {"a := {}", 7},
      {"a := {{ 1 }}", 5},
      {"a := {|x| ", 5},
      {"a := { // c", 5},
      {"a := {|x| /* c */ x }", 5},
      {"a := {|x, y := 1| x }", 5},
      {"a := { \"s\", [t] }", 17},
      {"a := {|| a[ 1 ] }", 17},
      {"f() } [ 1 ]", 11},
      {"f() | [ 1 ]", 11},
      {"\x80\x01 ; b", 3},
      {"", 0},
      {"   ", 3},
      {"[x]", 3},
  };
  for (const auto& row : rows) {
    for (bool continues : {false, true}) {
      // The slack is filled with a byte that means something to the scan, so that a pass which let
      // bytes behind the line count could give another result. The length is therefore taken from
      // row.text and not from this string.
      std::string text = std::string(row.text) + std::string(64, ';');  // the reader's slack
      size_t length = std::strlen(row.text);
      HarbourScan whole{};
      start_scan_line(whole, continues);
      start_statement_case(whole, KEYWORD_FIRST);
      HarbourScan parts = whole;
      // One call has to reach row.passed, which also shows that no ';' in code lies before the
      // last byte passed over: the scan would have stopped there and returned less.
      EXPECT_EQ(scan_harbour_text(whole, text.data(), row.passed, nullptr, NO_CASE_CHANGE),
                row.passed);
      size_t passed = pass_over_plain_start(parts, text.data(), length);
      EXPECT_EQ(passed, row.passed) << row.text;
      // A line passed over whole may leave the state untouched, so fields such as word_length can
      // differ from the reference. What must hold is that the mode is right and that nothing is
      // carried on to the next line.
      if (passed == length) {
        // Only what is carried into the next line: a scan of it changes it not.
        ScanState before = state_of(parts);
        EXPECT_EQ(scan_harbour_text(parts, text.data(), length, nullptr, NO_CASE_CHANGE), length);
        ScanState after = state_of(parts);
        EXPECT_EQ(after.mode, before.mode) << row.text;
        EXPECT_FALSE(after.ends_in_semicolon || after.ends_in_brace ||
                     after.ends_in_codeblock_header)
            << row.text;
        continue;
      }
      EXPECT_TRUE(state_of(parts) == state_of(whole)) << row.text << " up to " << passed;
      for (size_t at = passed; at < length;) {
        at += scan_harbour_text(whole, text.data() + at, length - at, nullptr, NO_CASE_CHANGE);
      }
      // Goes on from where the pass stopped. For "? 'it''s' ; y" that is 10: the first call
      // follows the ';' and returns 1, the second takes the last two bytes up to 13.
      for (size_t at = passed; at < length;) {
        at += scan_harbour_text(parts, text.data() + at, length - at, nullptr, NO_CASE_CHANGE);
      }
      // (the whole line again from its start, for the end)
      HarbourScan again{};
      start_scan_line(again, continues);
      start_statement_case(again, KEYWORD_FIRST);
      for (size_t at = 0; at < length;) {
        at += scan_harbour_text(again, text.data() + at, length - at, nullptr, NO_CASE_CHANGE);
      }
      EXPECT_TRUE(state_of(parts) == state_of(again)) << row.text << " at its end";
    }
  }
  HarbourScan comment{};
  start_scan_line(comment, false);
  // Set after start_scan_line, which would end a line comment. The quote at index 5 then opens
  // nothing and all six bytes are passed over.
  comment.mode = SCAN_LINE_COMMENT;
  EXPECT_EQ(pass_over_plain_start(comment, "x := \"", 6), 6u)
      << "a line comment ends with its line";
  // A line in a block comment is passed over whole where it does not end
  // the comment, and leaves the scan as following it byte by byte does;
  // one that ends it is followed byte by byte.
  const struct {
    const char* text;
    size_t passed;
  } comment_rows[] = {
      {" * x := \"a ; {", 14}, {"**********", 10}, {"/ *", 3}, {"*", 1},
      {"", 0},                 {"  */ x := 1", 0}, {"a **/", 0}, {"*/", 0},
  };
  for (const auto& row : comment_rows) {
    // Slashes make the slack a trap for the rows that end in a star: "*" followed by the first
    // slack byte reads as the end of the comment. The pass must stay within the length and return
    // 1, not 0.
    std::string text = std::string(row.text) + std::string(64, '/');  // the reader's slack
    size_t length = std::strlen(row.text);
    HarbourScan whole{};
    start_scan_line(whole, false);
    whole.mode = SCAN_BLOCK_COMMENT;
    HarbourScan parts = whole;
    for (size_t at = 0; at < length;) {
      at += scan_harbour_text(whole, text.data() + at, length - at, nullptr, NO_CASE_CHANGE);
    }
    size_t passed = pass_over_plain_start(parts, text.data(), length);
    EXPECT_EQ(passed, row.passed) << row.text;
    // With 0 bytes passed, parts still stands at the line's start while whole is at its end, so
    // their states are not comparable.
    if (passed == length) {
      EXPECT_TRUE(state_of(parts) == state_of(whole)) << row.text;
    }
  }
}

TEST(HarbourScan, CountsTheBracesOfInlineC) {
  const struct {
    const char* text;
    size_t depth_after;
  } rows[] = {
      {"if( a ) {", 2}, {"}", 0},         {"x = '{'; y = \"}\\\"}\";", 1},
      {"a(); // }", 1}, {"/* } */ }", 0}, {"} } {", 0},
  };
  for (const auto& row : rows) {
    // Starts at depth 1, as inside the brace that opened the C code. In the row with quotes, '{'
    // is a character constant and the backslash keeps the string open past its inner quote, so the
    // depth stays 1.
    EXPECT_EQ(follow_c_braces(row.text, std::strlen(row.text), 1), row.depth_after) << row.text;
  }
}

// Only keywords change: a name may be the preprocessor's, which tells
// K_ESC from k_esc. A word that runs on past its piece is left alone.
TEST(HarbourScan, ChangesKeywordsAndLeavesNames) {
  struct Row {
    const char* text;
    char target_case;
    StatementCase statement_case;
    const char* converted;
  };
  // With keeps_all set, the dotted words stay as written too: "index on x + .t. to f" changes
  // index alone, whereas "retu .t." under KEYWORD_FIRST changes both words.
  const StatementCase command{1, CLAUSES_NONE, false, true};
  const StatementCase expression{0, CLAUSES_NONE, true, false};
  // Two leading words and TO as the third: "set filter to top" gives SET FILTER TO top, and in
  // "set console off" the third word is not TO and is left.
  const StatementCase set{2, CLAUSES_SET, false, true};
  const StatementCase for_loop{1, CLAUSES_FOR, true, false};
  const StatementCase local{1, CLAUSES_DECLARATION, true, false};
  // Being first is not enough to be a keyword: "next( 1 )" is read as a call and "use:x" as a name
  // before a colon, and both stay. In the FOR row the to inside f( to ) is a name, the one outside
  // parentheses a clause.
  const Row rows[] = {
      {"if nKey == K_ESC", 'a', KEYWORD_FIRST, "if nKey == K_ESC"},
      {"IF nKey == K_ESC", 'a', KEYWORD_FIRST, "if nKey == K_ESC"},
      {"local x := MyConst", 'A', local, "LOCAL x := MyConst"},
      {"retu .t. .and. lOk", 'A', KEYWORD_FIRST, "RETU .T. .AND. lOk"},
      {"x := t + and", 'A', expression, "x := t + and"},
      {"oWin:say( 1 ) ; use:x ; a->local", 'A', KEYWORD_FIRST, "oWin:say( 1 ) ; use:x ; a->local"},
      {"next( 1 ) ; iif( a, nil, nil )", 'A', KEYWORD_FIRST, "next( 1 ) ; iif( a, nil, nil )"},
      {"@ 1, 2 say \"if\" get stat picture \"@!\"",
       'A',
       {0, CLAUSES_NONE, false, true},
       "@ 1, 2 say \"if\" get stat picture \"@!\""},
      {"use set alias set exclusive", 'A', command, "USE set alias set exclusive"},
      {"set console off ; set filter to top", 'A', set, "SET CONSOLE off ; SET FILTER TO top"},
      {"for each x in a descend", 'A', for_loop, "FOR EACH x IN a DESCEND"},
      {"for i := f( to ) to nil step 2", 'A', for_loop, "FOR i := f( to ) TO NIL STEP 2"},
      {"local stat as string, x := nil", 'A', local, "LOCAL stat AS string, x := NIL"},
      {"x := top + nil", 'A', expression, "x := top + NIL"},
      {"index on name + nil to file", 'A', command, "INDEX on name + nil to file"},
      {"index on x + .t. to f", 'A', command, "INDEX on x + .t. to f"},
      {"x := f( nil, .t. ) == nil", 'A', expression, "x := f( nil, .t. ) == NIL"},
  };
  for (const Row& row : rows) {
    HarbourScan scan{};
    start_scan_line(scan, false);
    std::string copy = row.text;
    size_t position = 0;
    while (position < copy.size()) {
      start_statement_case(scan, row.statement_case);
      position += scan_harbour_text(scan, row.text + position, copy.size() - position,
                                    &copy[position], row.target_case);
    }
    // A word that reaches the end of the text has nothing after it to end it, so the last nil of
    // "x := top + nil" is changed by this call. It needs the pointer just past the copy's last
    // byte.
    end_scan_line(scan, &copy[0] + copy.size(), row.target_case);
    EXPECT_EQ(copy, row.converted) << row.text;
  }
  // "endif" cut after "end": the word is not known whole in either piece.
  HarbourScan scan{};
  start_scan_line(scan, false);
  // Two leading words, so that the second word stands where a keyword would be changed and its
  // being left alone is due to the cut.
  start_statement_case(scan, {2, CLAUSES_NONE, true, false});
  std::string copy = "x endif";
  scan_harbour_text(scan, copy.data(), 5, &copy[0], 'A');
  // Without this the scan would not know that a new piece begins. The "if" that follows is a
  // keyword by itself, but here it is the tail of a word and must not become "x endIF".
  start_scan_piece(scan);
  scan_harbour_text(scan, copy.data() + 5, 2, &copy[5], 'A');
  end_scan_line(scan, &copy[0] + copy.size(), 'A');
  EXPECT_EQ(copy, "x endif");
}

TEST(HarbourScan, ABlockCommentGoesOnIntoTheNextLine) {
  HarbourScan scan{};
  start_scan_line(scan, false);
  const char first[] = "x := 1 /* one";
  scan_harbour_text(scan, first, sizeof first - 1, nullptr, NO_CASE_CHANGE);
  // False although the comment is still open: the scan carries the comment in its mode, which this
  // call leaves alone, while strings and line comments end here.
  start_scan_line(scan, false);
  const char second[] = "two */ nil ;";
  start_statement_case(scan, KEYWORD_FIRST);
  std::string copy = second;
  scan_harbour_text(scan, second, sizeof second - 1, &copy[0], 'A');
  EXPECT_EQ(copy, "two */ NIL ;");
  EXPECT_TRUE(scan.ends_in_semicolon);
}

TEST(HarbourScan, StopsAfterEachSeparatorAndFindsCodeBlockHeads) {
  HarbourScan scan{};
  start_scan_line(scan, false);
  const char text[] = "a ; b ; c := {| x, y |";
  EXPECT_EQ(scan_harbour_text(scan, text, sizeof text - 1, nullptr, NO_CASE_CHANGE), 3u);
  // The first call took "a ;", 3 bytes, and this one takes " b ;", 4 bytes, so the next begins at
  // 7. The lengths subtract one more than the offset for the array's closing zero byte.
  EXPECT_EQ(scan_harbour_text(scan, text + 3, sizeof text - 4, nullptr, NO_CASE_CHANGE), 4u);
  scan_harbour_text(scan, text + 7, sizeof text - 8, nullptr, NO_CASE_CHANGE);
  EXPECT_TRUE(scan.ends_in_codeblock_header);
  const char whole[] = "c := {| x | x + 1 }";
  start_scan_line(scan, false);
  scan_harbour_text(scan, whole, sizeof whole - 1, nullptr, NO_CASE_CHANGE);
  // Code after the second | clears the flag: it tells that the line ends in the head, not that the
  // line has one.
  EXPECT_FALSE(scan.ends_in_codeblock_header);
}

}  // namespace
}  // namespace marqueth
