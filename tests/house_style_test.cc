// The house style read from the file itself, through the real binary: files
// each kept in one house style come out as they are; the same files with a
// few lines out of place come back to their own style; options and
// .editorconfig win over what the file shows; --show-style prints the style
// as the options that state it, and writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

struct StyleCase {
  const char* name;
  const char* kept;       // the file in its house style
  const char* scrambled;  // the same with a few lines out of place
};

// Harbour's own: step 3, bodies indented, CASE at DO CASE, comments at the
// code's level.
const StyleCase HARBOUR_CORE{
    "harbour core",
    "FUNCTION Main( a )\n"
    "\n"
    "   LOCAL n := 0\n"
    "\n"
    "   // count them\n"
    "   FOR n := 1 TO 3\n"
    "      IF a\n"
    "         ? n\n"
    "      ENDIF\n"
    "   NEXT\n"
    "   DO CASE\n"
    "   CASE n == 1\n"
    "      ? 1\n"
    "   OTHERWISE\n"
    "      ? 2\n"
    "   ENDCASE\n"
    "\n"
    "   RETURN n\n",
    "FUNCTION Main( a )\n"
    "\n"
    "   LOCAL n := 0\n"
    "\n"
    "// count them\n"
    "   FOR n := 1 TO 3\n"
    "      IF a\n"
    "? n\n"
    "      ENDIF\n"
    "     NEXT\n"
    "   DO CASE\n"
    "   CASE n == 1\n"
    "      ? 1\n"
    "   OTHERWISE\n"
    "      ? 2\n"
    "   ENDCASE\n"
    "\n"
    "   RETURN n\n",
};

// A 1990s application: routine bodies at column 0, step 3.
const StyleCase FLAT_BODIES{
    "flat bodies",
    "PROCEDURE Main\n"
    "LOCAL i\n"
    "FOR i := 1 TO 3\n"
    "   IF i > 1\n"
    "      ? i\n"
    "   ENDIF\n"
    "NEXT\n"
    "DO WHILE .T.\n"
    "   EXIT\n"
    "ENDDO\n"
    "IF i == 2\n"
    "   ? \"two\"\n"
    "ENDIF\n"
    "RETURN\n",
    "PROCEDURE Main\n"
    "LOCAL i\n"
    "FOR i := 1 TO 3\n"
    "   IF i > 1\n"
    "? i\n"
    "   ENDIF\n"
    "NEXT\n"
    "DO WHILE .T.\n"
    "  EXIT\n"
    "ENDDO\n"
    "IF i == 2\n"
    "   ? \"two\"\n"
    "ENDIF\n"
    "RETURN\n",
};

// A library indented by 4, with RETURN and the declarations at the
// routine's column.
const StyleCase RETURN_AT_ZERO{
    "return at column 0",
    "FUNCTION One( x )\n"
    "LOCAL y\n"
    "    IF x\n"
    "        y := 1\n"
    "    ENDIF\n"
    "    y++\n"
    "RETURN y\n"
    "\n"
    "FUNCTION Two( x )\n"
    "LOCAL z\n"
    "    WHILE x\n"
    "        x := .F.\n"
    "    ENDDO\n"
    "RETURN z\n",
    "FUNCTION One( x )\n"
    "LOCAL y\n"
    "    IF x\n"
    "        y := 1\n"
    "    ENDIF\n"
    "y++\n"
    "RETURN y\n"
    "\n"
    "FUNCTION Two( x )\n"
    "LOCAL z\n"
    "    WHILE x\n"
    "x := .F.\n"
    "    ENDDO\n"
    "RETURN z\n",
};

// A business application: step 8, CASE one step in from DO CASE.
const StyleCase CASE_INDENTED{
    "step 8, case indented",
    "FUNCTION Pick( n )\n"
    "        DO CASE\n"
    "                CASE n == 1\n"
    "                        RETURN \"one\"\n"
    "                CASE n == 2\n"
    "                        RETURN \"two\"\n"
    "                OTHERWISE\n"
    "                        n := 0\n"
    "        ENDCASE\n"
    "        RETURN \"\"\n",
    "FUNCTION Pick( n )\n"
    "        DO CASE\n"
    "                CASE n == 1\n"
    "RETURN \"one\"\n"
    "                CASE n == 2\n"
    "                        RETURN \"two\"\n"
    "        OTHERWISE\n"
    "                        n := 0\n"
    "        ENDCASE\n"
    "        RETURN \"\"\n",
};

// Lower-case keywords, step 2, CASE indented, code block closers at their
// first line's column, #if levels indented.
const StyleCase LOWER_CASE{
    "lower case, step 2",
    "function main()\n"
    "  local b\n"
    "  do case\n"
    "    case .t.\n"
    "      b := {|x|\n"
    "        return x\n"
    "      }\n"
    "    otherwise\n"
    "      b := {|y|\n"
    "        return y\n"
    "      }\n"
    "  endcase\n"
    "  return b\n"
    "\n"
    "#ifdef A\n"
    "  #ifdef B\n"
    "    #define C\n"
    "  #endif\n"
    "#endif\n",
    "function main()\n"
    "  local b\n"
    "  do case\n"
    "    case .t.\n"
    "      b := {|x|\n"
    "return x\n"
    "      }\n"
    "    otherwise\n"
    "      b := {|y|\n"
    "        return y\n"
    "      }\n"
    "  endcase\n"
    "  return b\n"
    "\n"
    "#ifdef A\n"
    "  #ifdef B\n"
    "#define C\n"
    "  #endif\n"
    "#endif\n",
};

const StyleCase* const STYLES[] = {&HARBOUR_CORE, &FLAT_BODIES, &RETURN_AT_ZERO, &CASE_INDENTED,
                                   &LOWER_CASE};

std::string format_in(ScratchDir& dir, const std::string& text,
                      const std::vector<std::string>& options = {}) {
  write_file(dir.file("a.prg"), text);
  std::vector<std::string> arguments = {"a.prg", "--dialect=harbour", "--eol=lf", "--quiet"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  RunResult result = run_marqueth(dir.path(), arguments);
  EXPECT_EQ(result.exit_status, 0) << result.standard_error;
  return read_file(dir.file("a.prg"));
}

TEST(HouseStyle, AFileInItsOwnStyleComesOutUnchanged) {
  for (const StyleCase* style : STYLES) {
    ScratchDir dir;
    EXPECT_EQ(format_in(dir, style->kept), style->kept) << style->name;
  }
}

TEST(HouseStyle, LinesOutOfPlaceAreMendedToTheFilesStyle) {
  for (const StyleCase* style : STYLES) {
    ScratchDir dir;
    ASSERT_NE(std::string(style->scrambled), style->kept) << style->name;
    EXPECT_EQ(format_in(dir, style->scrambled), style->kept) << style->name;
  }
}

TEST(HouseStyle, CheckAndTheFilterReadTheStyleToo) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), CASE_INDENTED.kept);
  RunResult check = run_marqueth(dir.path(), {"--check", "--dialect=harbour", "--eol=lf", "a.prg"});
  EXPECT_EQ(check.exit_status, 0) << check.standard_output;
  RunResult filtered = run_marqueth_on_input(dir.path(), {"-", "--dialect=harbour", "--eol=lf"},
                                             CASE_INDENTED.scrambled);
  EXPECT_EQ(filtered.standard_output, CASE_INDENTED.kept);
}

TEST(HouseStyle, OptionsWinOverWhatTheFileShows) {
  ScratchDir dir;
  std::string opened = format_in(dir, CASE_INDENTED.kept, {"--case-column=opener", "--indent=2"});
  EXPECT_EQ(opened,
            "FUNCTION Pick( n )\n"
            "  DO CASE\n"
            "  CASE n == 1\n"
            "    RETURN \"one\"\n"
            "  CASE n == 2\n"
            "    RETURN \"two\"\n"
            "  OTHERWISE\n"
            "    n := 0\n"
            "  ENDCASE\n"
            "  RETURN \"\"\n");
  std::string indented =
      format_in(dir, RETURN_AT_ZERO.kept, {"--return-column=body", "--declaration-column=body"});
  EXPECT_EQ(indented.substr(0, 30), "FUNCTION One( x )\n    LOCAL y\n");
  EXPECT_NE(indented.find("    RETURN y\n"), std::string::npos) << indented;
}

TEST(HouseStyle, EditorConfigWinsOverWhatTheFileShows) {
  if (!MARQUETH_EDITORCONFIG) GTEST_SKIP() << "this build reads no .editorconfig";
  ScratchDir dir;
  write_file(dir.file(".editorconfig"), "[*]\nindent_size = 2\n");
  std::string formatted = format_in(dir, RETURN_AT_ZERO.kept);
  // The step is the .editorconfig's; the rest is still the file's own.
  EXPECT_EQ(formatted,
            "FUNCTION One( x )\nLOCAL y\n  IF x\n    y := 1\n  ENDIF\n  y++\nRETURN y\n\n"
            "FUNCTION Two( x )\nLOCAL z\n  WHILE x\n    x := .F.\n  ENDDO\nRETURN z\n");
}

TEST(HouseStyle, ShowStylePrintsEachFilesStyleAsOptions) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), CASE_INDENTED.kept);
  write_file(dir.file("b.prg"), RETURN_AT_ZERO.kept);
  write_file(dir.file("c.prg"), "? 1\n");
  RunResult result =
      run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg", "b.prg", "c.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output,
            "a.prg: --indent=8 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=body --case-column=indented "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --section-column=members\n"
            "b.prg: --indent=4 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=routine --case-column=opener "
            "--declaration-column=routine --closer-column=body --comment-column=code "
            "--directive-column=zero --section-column=members\n"
            "c.prg: --indent=3 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=body --case-column=opener "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --section-column=members\n");
  // Nothing is written.
  EXPECT_EQ(read_file(dir.file("a.prg")), CASE_INDENTED.kept);
  RunResult given = run_marqueth(
      dir.path(), {"--show-style", "--dialect=harbour", "--case-column=opener", "a.prg"});
  EXPECT_NE(given.standard_output.find("--case-column=opener"), std::string::npos);
}

}  // namespace
}  // namespace marqueth_test
