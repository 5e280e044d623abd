// Whole runs in the harbour dialect: the fixtures of tests/fixtures/harbour
// come back from scrambled copies and stay as they are when formatted
// again, the long options stand anywhere, and the summary has the
// dialect's rows. (The step from .editorconfig: editorconfig_test.cc.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_runner.h"
#include "expected_output.h"

namespace marqueth_test {
namespace {

// `name` carries its extension, because one fixture is asked for twice: as .prg for the expected
// text and as .scrambled for the input.
std::string fixture(const std::string& name) {
  return read_file(std::string(MARQUETH_SOURCE_DIR) + "/tests/fixtures/harbour/" + name);
}

// Puts a carriage return before every line feed, so "a\nb\n" becomes "a\r\nb\r\n". The text passed
// in must have bare LF ends: one that is already "\r\n" would come out as "\r\r\n".
std::string dos_text(const std::string& text) {
  std::string dos;
  for (char c : text) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  return dos;
}

// Formats `input` as a.prg in a fresh directory, with `editorconfig` there
// where it is not empty, and returns the file's new content.
std::string format_file(const std::string& input, const std::vector<std::string>& options,
                        const std::string& editorconfig = "") {
  ScratchDir dir;
  if (!editorconfig.empty()) write_file(dir.file(".editorconfig"), editorconfig);
  write_file(dir.file("a.prg"), input);
  std::vector<std::string> arguments = {"a.prg"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  RunResult result = run_marqueth(dir.path(), arguments);
  // EXPECT and not ASSERT, since a fatal gtest assertion can only stand in a function that returns
  // void. After a failed run the file is still read and handed to the caller's comparison.
  EXPECT_EQ(result.exit_status, 0);
  return read_file(dir.file("a.prg"));
}

// One row of the fixture test. `name` is the stem shared by the .prg and .scrambled files, and an
// empty `editorconfig` makes format_file write no .editorconfig.
struct FixtureCase {
  const char* name;
  std::vector<std::string> options;
  const char* editorconfig;
};

TEST(Harbour, FixturesComeBackFromScrambledCopiesAndAreStable) {
  const FixtureCase cases[] = {
      {"invoice", {"--dialect=harbour"}, ""},
      {"ledger", {"--flat-routines", "--dialect=harbour"}, ""},
      {"session", {"--dialect=harbour", "--indent=2"}, ""},
  };
  for (const FixtureCase& c : cases) {
    std::string expected = dos_text(fixture(std::string(c.name) + ".prg"));
    std::string scrambled = fixture(std::string(c.name) + ".scrambled");
    EXPECT_EQ(format_file(scrambled, c.options, c.editorconfig), expected) << c.name;
    // The second run starts from the expected text, not from the first run's result, so a wrong
    // first result cannot make this check fail as well.
    EXPECT_EQ(format_file(expected, c.options, c.editorconfig), expected) << c.name << " again";
  }
}

TEST(Harbour, LongOptionsDoNotMoveTheFileNameOrTheSwitches) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), "for i := 1 to 2\n? i\nnext\n");
  // Long options stand on both sides of the file name and before -C. The four blanks before "? i"
  // show that --indent=4 was taken, the upper-case FOR, TO and NEXT that -C was.
  RunResult result = run_marqueth(dir.path(), {"--dialect=harbour", "a.prg", "--indent=4", "-C"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("a.prg")), "FOR i := 1 TO 2\n    ? i\nNEXT\n");
}

// The preprocessor's names are case-sensitive: under -c and -C only the
// keywords change, so that K_ESC and MyConst still name their constants.
TEST(Harbour, CaseConversionKeepsThePreprocessorsNames) {
  // Formatting rewrites the file in place, so each switch gets its own copy and starts from the
  // same mixed-case text.
  ScratchDir dir;
  const char* const source =
      "#define MyConst 1\nFUNCTION Main( nKey )\nIF nKey == K_ESC .OR. nKey == MyConst\n"
      "? \"Esc\"\nENDIF\nRETURN NIL\n";
  write_file(dir.file("a.prg"), source);
  write_file(dir.file("b.prg"), source);
  EXPECT_EQ(run_marqueth(dir.path(), {"--dialect=harbour", "--eol=lf", "a.prg", "-c"}).exit_status,
            0);
  EXPECT_EQ(run_marqueth(dir.path(), {"--dialect=harbour", "--eol=lf", "b.prg", "-C"}).exit_status,
            0);
  EXPECT_EQ(read_file(dir.file("a.prg")),
            "#define MyConst 1\nfunction Main( nKey )\n   if nKey == K_ESC .or. nKey == MyConst\n"
            "      ? \"Esc\"\n   endif\n   return nil\n");
  EXPECT_EQ(read_file(dir.file("b.prg")),
            "#define MyConst 1\nFUNCTION Main( nKey )\n   IF nKey == K_ESC .OR. nKey == MyConst\n"
            "      ? \"Esc\"\n   ENDIF\n   RETURN NIL\n");
}

// What a TEXT block or another text stream holds is the program's output:
// no switch and no option changes a byte of its lines.
TEST(Harbour, TextBlocksAndStreamsStayAsTheyAreUnderEverySwitch) {
  // Each piece is something a switch could alter: leading blanks and a tab for the indent, "if"
  // and "END" for the case conversion, an empty line for -b.
  const std::string text_lines = "  Total: if\tyes\n\n\tEND of\n";
  const std::string input =
      "#xcommand HTML => #pragma __stream|c += %s\nFUNCTION Main()\nIF a\n"
      "TEXT\n" +
      text_lines + "ENDTEXT\n   TEXT INTO c\n" + text_lines + "ENDTEXT\nHTML\n" + text_lines +
      "ENDTEXT\n#pragma __cstream|c:=%s\n" + text_lines + "#pragma __endtext\nENDIF\nRETURN c\n";
  const std::vector<std::vector<std::string>> switch_sets = {
      {}, {"-C"}, {"-c"}, {"-b"}, {"+B"}, {"-b", "+B"}, {"--indent=7"}, {"--flat-routines"}};
  for (const std::vector<std::string>& switches : switch_sets) {
    std::vector<std::string> options = {"--dialect=harbour", "--eol=lf"};
    options.insert(options.end(), switches.begin(), switches.end());
    std::string output = format_file(input, options);
    size_t found = 0;
    // The leading "\n" ties the match to the start of a line. Without it, a first line pushed
    // further right would still match, as its last two blanks and "Total" are still there.
    for (size_t at = output.find("\n" + text_lines); at != std::string::npos;
         at = output.find("\n" + text_lines, at + 1)) {
      ++found;
    }
    // One match for each of the four openers; a block changed by even one byte lowers the count.
    // The empty switch set is named apart because it has no element 0 to print.
    EXPECT_EQ(found, 4u) << (switches.empty() ? "no switch" : switches[0]) << "\n" << output;
  }
}

TEST(Harbour, TheDbaseDialectIsTheDefault) {
  // FOR tells the dialects apart: in the dbase dialect the line after it goes to column 0, where
  // the harbour dialect would indent it.
  const std::string input = "for i = 1 to 2\r\n  if a\r\n  endif\r\n  next\r\n";
  EXPECT_EQ(format_file(input, {}), "for i = 1 to 2\r\nif a\r\nendif\r\nnext\r\n");
  EXPECT_EQ(format_file(input, {"--dialect=dbase"}), format_file(input, {}));
  EXPECT_EQ(format_file(input, {}, "root = true\n[*]\nindent_size = 8\n"), format_file(input, {}));
}

TEST(Harbour, TheSummaryAddsARowPairForEachOtherBlock) {
  ScratchDir dir;
  // A bare END closes whatever block is open, so the four here count for SWITCH, SEQUENCE, TRY and
  // WITH OBJECT in turn. WHILE without DO counts as a DO WHILE, and the CASE inside SWITCH adds
  // nothing to the DO CASE row. The last IF is left open on purpose: it gives 1 against 0 and the
  // error line, while the CLASS after it still pairs up.
  write_file(dir.file("a.prg"),
             "PROCEDURE Main\nFOR i := 1 TO 2\nSWITCH i\nCASE 1\nEXIT\nEND\nNEXT\n"
             "BEGIN SEQUENCE\nEND\nTRY\nEND\nWITH OBJECT o\nEND\nWHILE .T.\nEXIT\nENDDO\n"
             "IF .T.\nRETURN\nCLASS Foo\nENDCLASS\n");
  RunResult result = run_marqueth(dir.path(), {"a.prg", "--dialect=harbour"});
  EXPECT_EQ(result.standard_output, BANNER + WORKING_NOTICE +
                                        "\r\n\r\n  20 lines in a.prg \r\n\r\n"
                                        "   1 IF's\r\n"
                                        "   0 ENDFIF's\r\n"
                                        "Errors found in IF constructs !\r\n"
                                        "   1 DO WHILE's\r\n"
                                        "   1 ENDDO's\r\n"
                                        "   0 DO CASE's\r\n"
                                        "   0 ENDCASE's\r\n"
                                        "   1 FOR's\r\n"
                                        "   1 NEXT's\r\n"
                                        "   1 SWITCH's\r\n"
                                        "   1 ENDSWITCH's\r\n"
                                        "   1 BEGIN SEQUENCE's\r\n"
                                        "   1 END SEQUENCE's\r\n"
                                        "   1 TRY's\r\n"
                                        "   1 END TRY's\r\n"
                                        "   1 WITH OBJECT's\r\n"
                                        "   1 END WITH's\r\n"
                                        "   1 CLASS's\r\n"
                                        "   1 ENDCLASS's\r\n");
}

}  // namespace
}  // namespace marqueth_test
