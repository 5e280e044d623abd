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

// A line the scan may pass over leaves what a scan of it would leave: in
// code, ending in code with no ';', '{' or code block carried on.
TEST(HarbourScan, ChangesNothingOnlyWhereAScanWouldLeaveTheLineAsItBegan) {
  const struct {
    const char* text;
    bool changes_nothing;
  } rows[] = {
      {"x := Foo( a, b ) + hb_Bar( c )", true},
      {"IF x > 1 .AND. y == 2", true},
      {"HB_INLINE( a )", true},
      {"", true},
      {"x := a + ;", false},
      {"x := \"s\"", false},
      {"x := 's'", false},
      {"x := a[ 1 ]", false},
      {"x := { 1 }", false},
      {"x := a // b", false},
      {"x := a && b", false},
      {"x := a /* b", false},
      {"x := <<A>> b", false},
  };
  for (const auto& row : rows) {
    std::string text = std::string(row.text) + std::string(64, ';');  // the reader's slack
    size_t length = std::strlen(row.text);
    HarbourScan scan{};
    start_scan_line(scan, false);
    EXPECT_EQ(scan_changes_nothing(scan, text.data(), length), row.changes_nothing) << row.text;
    if (!row.changes_nothing) continue;
    start_statement_case(scan, KEYWORD_FIRST);
    size_t scanned = scan_harbour_text(scan, text.data(), length, nullptr, NO_CASE_CHANGE);
    EXPECT_EQ(scanned, length) << row.text;
    EXPECT_EQ(scan.mode, SCAN_CODE) << row.text;
    EXPECT_FALSE(scan.ends_in_semicolon || scan.ends_in_brace || scan.ends_in_codeblock_header)
        << row.text;
  }
  HarbourScan comment{};
  start_scan_line(comment, false);
  comment.mode = SCAN_LINE_COMMENT;
  EXPECT_TRUE(scan_changes_nothing(comment, "x := \"", 6)) << "a line comment ends with its line";
  comment.mode = SCAN_BLOCK_COMMENT;
  EXPECT_FALSE(scan_changes_nothing(comment, "x := a", 6)) << "a block comment may end in it";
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
  const StatementCase command{1, CLAUSES_NONE, false, true};
  const StatementCase expression{0, CLAUSES_NONE, true, false};
  const StatementCase set{2, CLAUSES_SET, false, true};
  const StatementCase for_loop{1, CLAUSES_FOR, true, false};
  const StatementCase local{1, CLAUSES_DECLARATION, true, false};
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
    end_scan_line(scan, &copy[0] + copy.size(), row.target_case);
    EXPECT_EQ(copy, row.converted) << row.text;
  }
  // "endif" cut after "end": the word is not known whole in either piece.
  HarbourScan scan{};
  start_scan_line(scan, false);
  start_statement_case(scan, {2, CLAUSES_NONE, true, false});
  std::string copy = "x endif";
  scan_harbour_text(scan, copy.data(), 5, &copy[0], 'A');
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
  EXPECT_EQ(scan_harbour_text(scan, text + 3, sizeof text - 4, nullptr, NO_CASE_CHANGE), 4u);
  scan_harbour_text(scan, text + 7, sizeof text - 8, nullptr, NO_CASE_CHANGE);
  EXPECT_TRUE(scan.ends_in_codeblock_header);
  const char whole[] = "c := {| x | x + 1 }";
  start_scan_line(scan, false);
  scan_harbour_text(scan, whole, sizeof whole - 1, nullptr, NO_CASE_CHANGE);
  EXPECT_FALSE(scan.ends_in_codeblock_header);
}

}  // namespace
}  // namespace marqueth
