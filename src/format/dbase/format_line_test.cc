/*
 * Checks the dBase formatter from input text to output file and screen, mostly through one
 * table-driven test. Each row gives an input, the switches as typed and the expected text; the
 * test formats it with the usual buffer, then again with small ones, and wants the same result.
 * Rows marked stable also have their expected output formatted again, as it is and with its
 * indentation scrambled. Two cases that do not fit the table, the indentation cap and a final
 * blank line, have tests of their own.
 */
#include "format/dbase/format_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "format/format_for_tests.h"
#include "format/formatter_state.h"

namespace marqueth {
namespace {

// The switches of a row, written as on the command line ("-s -l +B"); the
// command line's own reading of them is tested in src/app. A word that
// names no switch is a typing error in the row.
RunOptions switches(const std::string& typed) {
  // A pointer to member stands beside each word, so one loop can set whichever option the word
  // names.
  struct RowSwitch {
    const char* word;
    int RunOptions::*option;
  };
  // Words are compared exactly. The two letter cases of s, l and b set the same option, but "-C"
  // and "-c" set different ones.
  static const RowSwitch ROW_SWITCHES[] = {
      {"-s", &RunOptions::echo_to_screen},    {"-S", &RunOptions::echo_to_screen},
      {"-l", &RunOptions::number_lines},      {"-L", &RunOptions::number_lines},
      {"-C", &RunOptions::to_upper},          {"-c", &RunOptions::to_lower},
      {"-b", &RunOptions::drop_blank_lines},  {"-B", &RunOptions::drop_blank_lines},
      {"+B", &RunOptions::add_block_spacing},
  };
  RunOptions options{};
  std::istringstream stream(typed);
  for (std::string word; stream >> word;) {
    bool known = false;
    for (const RowSwitch& row : ROW_SWITCHES) {
      if (word == row.word) {
        options.*row.option = 1;
        known = true;
      }
    }
    // ADD_FAILURE marks the test as failed without leaving the function, so the remaining words
    // are still read and the row still runs.
    if (!known) ADD_FAILURE() << "no switch " << word;
  }
  return options;
}

// A small `capacity` of the reader's buffer makes most lines come in pieces.
Formatted format_text(const std::string& input, const RunOptions& options,
                      size_t capacity = LINE_READER_BUFFER_SIZE) {
  // A fresh state for each call: the table formats one input many times, and some rows end with a
  // block or a TEXT block still open, which must not reach the next run.
  FormatterState state{};
  return format_for_tests(input, options, state, capacity);
}

// Counts line feeds, plus one for a last line that lacks its own: "A\nB" and "A\nB\n" both give 2,
// and an empty text gives 0. A last line that leaves no characters behind cannot be seen here.
int64_t lines_in(const std::string& text) {
  int64_t count = 0;
  for (char c : text) count += c == '\n';
  if (!text.empty() && text.back() != '\n') ++count;
  return count;
}

// The first word of a line, upper-cased.
std::string first_word(const std::string& line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  // A tab does not end the word, just as in the formatter's own key, so "IF\tA" is one word. On a
  // blank line ending in CR LF, `start` is already at the CR and the word comes out empty.
  size_t end = line.find_first_of(" \r\n", start);
  std::string word = line.substr(start, end == std::string::npos ? end : end - start);
  // Through unsigned char, because std::toupper is undefined for the negative values that high
  // bytes have where char is signed.
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

// The formatted text with each line's indentation replaced by a different
// mix of spaces and tabs, and every other CR LF shortened to LF. Lines
// inside a TEXT block are written as read, so theirs is left alone.
std::string scramble(const std::string& formatted) {
  // Five mixes run against a CR that is removed on every second line. As 5 is odd, each mix meets
  // both kinds of line end within ten scrambled lines.
  static const char* const BLANKS[] = {"", "\t", "  \t ", " ", "\t\t     "};
  std::string scrambled;
  size_t line_number = 0;
  bool in_text_block = false;
  size_t start = 0;
  while (start < formatted.size()) {
    size_t end = formatted.find('\n', start);
    // `end` moves past the line feed, or to the end of the text for a last line without one, so
    // each turn takes at least one character and the loop ends.
    end = end == std::string::npos ? formatted.size() : end + 1;
    std::string line = formatted.substr(start, end - start);
    std::string word = first_word(line);
    // Lines copied here do not advance `line_number`. The ENDTEXT line is not among them: the
    // formatter trims it like a normal line, so its indentation can be scrambled too.
    if (in_text_block && word != "ENDTEXT") {
      scrambled += line;
      start = end;
      continue;
    }
    // With the block open only its ENDTEXT line gets this far, so this closes the block after it.
    // A TEXT line opens the block only for the lines that follow, and its own indentation is still
    // replaced below.
    in_text_block = word == "TEXT" || (in_text_block && word != "ENDTEXT");
    // If the line holds nothing but blanks, the search gives npos and the whole line is erased.
    line.erase(0, line.find_first_not_of(" \t"));
    if (line_number % 2 == 1 && line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
      // Removes the CR and keeps the line feed.
      line.erase(line.size() - 2, 1);
    }
    scrambled += BLANKS[line_number % 5] + line;
    ++line_number;
    start = end;
  }
  return scrambled;
}

// One row of the table. GoogleTest makes the test's name from `name`, so it must be unique within
// its suite and hold only letters, digits and underscores.
struct FormatCase {
  const char* name;
  std::string input;
  const char* typed_switches;
  std::string expected_output;  // line feeds alone: dos_text adds the CRs
  std::string expected_screen;  // as written, CRs included
  bool stable;                  // the output formats to itself without switches
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, it
// would fall back to dumping the bytes of the struct.
void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }

// Has no members of its own: the suites below share the one test body and differ only in their
// rows.
class FormatLineTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatLineTable, WritesTheFileAndTheScreen) {
  const FormatCase& row = GetParam();
  const std::string expected_output = dos_text(row.expected_output);
  Formatted formatted = format_text(row.input, switches(row.typed_switches));
  EXPECT_EQ(formatted.output, expected_output);
  EXPECT_EQ(formatted.screen, row.expected_screen);
  EXPECT_EQ(formatted.output_line_count, lines_in(formatted.output));
  // Lines longer than the reader's buffer come in pieces and are formatted
  // the same way.
  for (size_t capacity : {1, 2, 5, 64}) {
    // A buffer of 1 splits every line longer than one character, so even a key such as "DO WHILE "
    // has to be gathered from several pieces.
    Formatted in_pieces = format_text(row.input, switches(row.typed_switches), capacity);
    EXPECT_EQ(in_pieces.output, expected_output) << "buffer of " << capacity;
    EXPECT_EQ(in_pieces.screen, row.expected_screen) << "buffer of " << capacity;
    EXPECT_EQ(in_pieces.output_line_count, formatted.output_line_count);
  }
  if (!row.stable) return;
  // Runs without the row's switches, since what they changed is already in the text. The input is
  // the expected text, not the text just produced, so a mismatch further up does not carry over
  // into these two checks.
  EXPECT_EQ(format_text(expected_output, RunOptions{}).output, expected_output)
      << "formatting the result again changes it";
  EXPECT_EQ(format_text(scramble(expected_output), RunOptions{}).output, expected_output)
      << "a copy with its indentation scrambled does not come back";
}

// Exactly 1000 characters: the loop adds one at a time to the two it starts with. The alphabet
// repeats, so a lost, doubled or swapped piece is likely to show. It has no equals sign, and its
// first word, "?", is no keyword.
const std::string LONG_TEXT = [] {
  std::string text = "? ";
  for (int i = 0; text.size() < 1000; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}();

// The lines of the indentation example, each with some leading blanks.
const char* const EXAMPLE_INPUT =
    "IF A\n  DO WHILE B\n\t\tX = 1\nENDDO\n   ELSE\n DO CASE\nCASE C\nY = 2\n"
    "\t OTHERWISE\nZ = 3\n      ENDCASE\n\tENDIF\n";
// Each level is three columns. X = 1 stands inside IF and DO WHILE, so it gets 6. ELSE returns to
// the column of its IF, and CASE and OTHERWISE stand at the column of their DO CASE, here 3, with
// their own lines one level deeper at 6.
const char* const EXAMPLE_OUTPUT =
    "IF A\n   DO WHILE B\n      X = 1\n   ENDDO\nELSE\n   DO CASE\n   CASE C\n      Y = 2\n"
    "   OTHERWISE\n      Z = 3\n   ENDCASE\nENDIF\n";

// A keyword counts only with a space or the line's end after it, so "IF(A)" and "IF\tA" leave the
// next line at column 0. The stray ENDIF row shows that the level itself goes below zero: it falls
// to -1, the IF brings it back to 0, and Y is therefore not indented. Blanks at the end of a line
// are kept; only those in front are replaced.
INSTANTIATE_TEST_SUITE_P(
    Indentation, FormatLineTable,
    ::testing::Values(
        FormatCase{"EveryBlockIndentsItsLines", EXAMPLE_INPUT, "", EXAMPLE_OUTPUT, "", true},
        FormatCase{"LeadingBlanksBecomeTheIndentation",
                   "      if x > 1\r\n\tstore 1 to y  \t\r\n endif\r\n", "",
                   "if x > 1\n   store 1 to y  \t\nendif\n", "", true},
        FormatCase{"BlankLineKeptAsItsIndentation", "IF A\n\n \t \nENDIF\n", "",
                   "IF A\n   \n   \nENDIF\n", "", true},
        FormatCase{"IfFollowedByAParenthesisOpensNoBlock", "IF(A)\nX\nIF\tA\nY\n", "",
                   "IF(A)\nX\nIF\tA\nY\n", "", true},
        FormatCase{"StrayEndifWritesNoIndentationBelowZero", "ENDIF\n  X\nIF A\nY\n", "",
                   "ENDIF\nX\nIF A\nY\n", "", true},
        FormatCase{"LastLineWithoutLineFeedIsWritten", "IF A\nENDIF", "", "IF A\nENDIF", "", true},
        FormatCase{"HighBytesPassUnchanged", "IF A\n? '\x80\xE9\xFF'\nENDIF\n", "-C",
                   "IF A\n   ? '\x80\xE9\xFF'\nENDIF\n", "", true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Keywords are recognised in any letter case, with or without a conversion. "@1,2" is a first word
// of its own, not the key "@ ", so that line is converted. A TEXT line inside a block opens no
// second one: a single ENDTEXT closes it. In the unclosed block, "if a" adds no indentation,
// because lines in a block are not classified.
INSTANTIATE_TEST_SUITE_P(
    LetterCase, FormatLineTable,
    ::testing::Values(FormatCase{"UpperConvertsALineWithoutEqualsSignOutsideStrings",
                                 "store 'abc' to x\n", "-C", "STORE 'abc' TO X\n", "", true},
                      FormatCase{"UpperStopsAtTheFirstEqualsSign", "x = 'abc'\nif a = b .and. c\n",
                                 "-C", "X = 'abc'\nIF A = b .and. c\n", "", true},
                      FormatCase{"LowerLeavesSayLinesButConvertsAtDigit",
                                 "@ 1,2 SAY 'Hello'\n@1,2 SAY 'Hello'\n", "-c",
                                 "@ 1,2 SAY 'Hello'\n@1,2 say 'Hello'\n", "", true},
                      FormatCase{"TextBlockIsLeftAsItIs", "text\nhello\nendtext\nbye\n", "-C",
                                 "TEXT\nhello\nENDTEXT\nBYE\n", "", true},
                      FormatCase{"TextLineInsideATextBlockIsNotConverted", "text\ntext\nendtext\n",
                                 "-C", "TEXT\ntext\nENDTEXT\n", "", true},
                      FormatCase{"UpperAndLowerTogetherGiveLower", "Store 'AbC' TO x\n", "-C -c",
                                 "store 'AbC' to x\n", "", true},
                      FormatCase{"UnclosedTextBlockRunsToTheEnd", "text\nif a\n  hello\nendif\n",
                                 "-C", "TEXT\nif a\n  hello\nendif\n", "", true},
                      FormatCase{"NoSwitchChangesNoLetter",
                                 "Text\nx = 'A'\n@ 1,1 say 'b'\nendText\nIf a\n", "",
                                 "Text\nx = 'A'\n@ 1,1 say 'b'\nendText\nIf a\n", "", true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The lines of a TEXT block are the program's output: written as read.
// (Strings under -C and -c: CaseConversion's table.)
INSTANTIATE_TEST_SUITE_P(
    TextBlocks, FormatLineTable,
    ::testing::Values(FormatCase{"TextBlockLinesAreWrittenAsRead",
                                 "IF a\ntext\n   if b\n\n\tx = 1\nendtext\nENDIF\n", "-b +B",
                                 "\nIF a\n\n   text\n   if b\n\n\tx = 1\n   endtext\n\nENDIF\n\n",
                                 "", false},
                      FormatCase{"TextBlockLinesAreNumberedAndEchoed", "  text\n  a\n endtext\n",
                                 "-s -l", "text\n  a\nendtext\n",
                                 dos_text("   1 text\n   2   a\n   3 endtext\n"), true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Numbers count the lines of the output, not of the input. With "-l +B" the inserted blank lines
// take 1 and 5 but show no number, so the screen reads 2, 3, 4, 6; with "-s" added, 1 and 5 appear
// too. A dropped line takes no number: in "A\n\nB\n" under "-L -B", B is 2. The blank line after a
// closer and the one before the next opener are both written, which gives two in a row.
INSTANTIATE_TEST_SUITE_P(
    BlankLinesAndNumbers, FormatLineTable,
    ::testing::Values(
        FormatCase{"SpacingPutsBlankLinesAroundABlock", "IF A\nX\nENDIF\nY\n", "+B",
                   "\nIF A\n   X\nENDIF\n\nY\n", "", true},
        FormatCase{"SpacingPutsTwoBlankLinesBetweenCloserAndOpener", "IF A\nENDIF\nIF B\nENDIF\n",
                   "+B", "\nIF A\nENDIF\n\n\nIF B\nENDIF\n\n", "", true},
        // The blank line before ENDCASE is written bare at the CASE level,
        // where formatting again would indent it: no stability here.
        FormatCase{"SpacingPutsBlankLinesOnBothSidesOfEndcase", "DO CASE\nCASE A\nX\nENDCASE\nY\n",
                   "+B", "\nDO CASE\n\nCASE A\n   X\n\nENDCASE\n\nY\n", "", false},
        FormatCase{"DropLeavesOutBlankAndBlankOnlyLines", "A\n\n \t \nB\n\t\r\n  ", "-b", "A\nB\n",
                   "", true},
        FormatCase{"DropWithSpacingLeavesOnlyInsertedBlankLines", "IF A\n\nX\n  \nENDIF\n\nY\n",
                   "-b +B", "\nIF A\n   X\nENDIF\n\nY\n", "", true},
        FormatCase{"NumbersAloneFollowOneAnother", "IF A\nX\nENDIF\n", "-l", "IF A\n   X\nENDIF\n",
                   "   1    2    3 ", true},
        FormatCase{"NumbersSkipInsertedBlankLines", "IF A\nX\nENDIF\nY\n", "-l +B",
                   "\nIF A\n   X\nENDIF\n\nY\n", "   2    3    4    6 ", true},
        FormatCase{"NumbersSkipDroppedLines", "A\n\nB\n", "-L -B", "A\nB\n", "   1    2 ", true},
        FormatCase{"EchoShowsExactlyTheFile", "IF A\n  X = 'a'\nENDIF\n", "-s",
                   "IF A\n   X = 'a'\nENDIF\n", "IF A\r\n   X = 'a'\r\nENDIF\r\n", true},
        FormatCase{"EchoShowsConvertedText", "if a\nx = 'a'\nendif", "-S -C",
                   "IF A\n   X = 'a'\nENDIF", "IF A\r\n   X = 'a'\r\nENDIF", true},
        FormatCase{"EchoWithNumbersAndSpacingNumbersEveryLine", "IF A\nX\nENDIF\nY\n", "-s -l +B",
                   "\nIF A\n   X\nENDIF\n\nY\n",
                   dos_text("   1 \n   2 IF A\n   3    X\n   4 ENDIF\n   5 \n   6 Y\n"), true},
        FormatCase{"EchoWithNumbersAndSpacingAroundEndcase", "DO CASE\nCASE A\nX\nENDCASE\nY\n",
                   "-s -l +B", "\nDO CASE\n\nCASE A\n   X\n\nENDCASE\n\nY\n",
                   dos_text("   1 \n   2 DO CASE\n   3 \n   4 CASE A\n   5    X\n   6 \n"
                            "   7 ENDCASE\n   8 \n   9 Y\n"),
                   false},
        // Both inserted blank lines show as empty screen lines, the one after
        // the closer too, so the screen keeps the layout of the file.
        FormatCase{"EchoWithSpacingShowsEveryBlankLine", "IF A\nX\nENDIF\nY\n", "-s +B",
                   "\nIF A\n   X\nENDIF\n\nY\n", dos_text("\nIF A\n   X\nENDIF\n\nY\n"), true},
        FormatCase{"EchoShowsNoDroppedLine", "A\n\t\nB\n", "-s -b", "A\nB\n", "A\r\nB\r\n", true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Each row has a line longer than 64 characters, so even the largest of the small buffers splits
// it. What must survive the splits is the decision that waits for later text: 300 blanks may be a
// line to drop or the indentation of an "x", and "DO" becomes a key only when WHILE arrives 400
// spaces later. An equals sign has to stop the conversion for all the pieces after it, but not for
// those before.
INSTANTIATE_TEST_SUITE_P(
    LongLines, FormatLineTable,
    ::testing::Values(
        FormatCase{"LeadingBlanksLongerThanAPiece", std::string(300, ' ') + "IF x\ny\nENDIF\n", "",
                   "IF x\n   y\nENDIF\n", "", true},
        FormatCase{"DoWhileWithSpacesLongerThanAPiece",
                   "DO" + std::string(400, ' ') + "WHILE x\ny\nENDDO\n", "",
                   "DO" + std::string(400, ' ') + "WHILE x\n   y\nENDDO\n", "", true},
        FormatCase{"LineOfAThousandCharactersIndentedOnce", "IF a\n\t" + LONG_TEXT + "\r\nENDIF\n",
                   "-s", "IF a\n   " + LONG_TEXT + "\nENDIF\n",
                   dos_text("IF a\n   " + LONG_TEXT + "\nENDIF\n"), true},
        FormatCase{"LineFeedAfterAFullPiece", "IF a\n" + std::string(253, 'b') + "\nENDIF\n", "",
                   "IF a\n   " + std::string(253, 'b') + "\nENDIF\n", "", true},
        FormatCase{"FirstWordLongerThanTheKey", "IF a\n" + std::string(500, 'w') + " z\nENDIF\n",
                   "-l", "IF a\n   " + std::string(500, 'w') + " z\nENDIF\n", "   1    2    3 ",
                   true},
        FormatCase{"BlankLineLongerThanAPieceKeepsItsIndentation",
                   "IF a\n" + std::string(253, ' ') + "\n" + std::string(400, '\t') + "\nENDIF\n",
                   "", "IF a\n   \n   \nENDIF\n", "", true},
        FormatCase{"LongBlankLinesAreDropped",
                   std::string(300, ' ') + "\n" + std::string(300, ' ') + "x\n", "-b", "x\n", "",
                   true},
        FormatCase{"UpperConvertsUpToAnEqualsSignInALaterPiece",
                   std::string(300, 'x') + " = 'abc'\n", "-C", std::string(300, 'X') + " = 'abc'\n",
                   "", true},
        FormatCase{"FirstWordAcrossTwoPiecesIsKeptWhole",
                   "IF a\n" + std::string(250, ' ') + "endif\nx\n", "-C", "IF A\nENDIF\nX\n", "",
                   true},
        FormatCase{"EqualsSignInAnEarlierPieceStopsConversion",
                   "y = " + std::string(600, 'a') + "\n", "-C",
                   "Y = " + std::string(600, 'a') + "\n", "", true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The indentation written stops at MAX_INDENT columns; the level itself
// goes on, so the closers come back down exactly.
TEST(FormatLine, IndentationIsCappedAtTwoHundredFortyColumns) {
  // 80 levels of 3 columns reach 240, so the IF lines from the 81st on, and the y at level 85, all
  // stand at 240. On the way back the ENDIFs for i = 84 down to 80 stay there and the one for 79
  // gets 237. A level that stopped counting at the cap would already give 237 to the first ENDIF.
  std::string input;
  for (int i = 0; i < 85; ++i) input += "IF x\n";
  input += "y\n";
  for (int i = 0; i < 85; ++i) input += "ENDIF\n";
  Formatted formatted = format_text(input, RunOptions{});
  std::string expected;
  for (int i = 0; i < 85; ++i) expected += std::string(std::min(3 * i, 240), ' ') + "IF x\r\n";
  expected += std::string(240, ' ') + "y\r\n";
  for (int i = 84; i >= 0; --i) expected += std::string(std::min(3 * i, 240), ' ') + "ENDIF\r\n";
  EXPECT_EQ(formatted.output, expected);
}

// A last line of only blanks and no line feed leaves nothing visible, yet it
// is a line of the output file.
TEST(FormatLine, LastBlankLineWithoutLineFeedStillCounts) {
  // This cannot be a row of the table, which compares the line count with lines_in: that sees one
  // line in "X\r\n", while the formatter counts 2. At level 0 the blanks are replaced by no
  // indentation, so the second line leaves no characters.
  Formatted formatted = format_text("X\n  \t", RunOptions{});
  EXPECT_EQ(formatted.output, "X\r\n");
  EXPECT_EQ(formatted.output_line_count, 2);
}

}  // namespace
}  // namespace marqueth
