// The harbour dialect's step from .editorconfig, through the real binary,
// in every way of running: in place on several files (each its own step),
// --check, --diff and the filter, which has no file and reads none.
// "--indent=" and the dBase dialect are not moved by it. The marqueth_ keys
// state the other aspects of a house style as their options do, and
// --show-style=editorconfig prints a file's style as the section that pins
// it. A build without
// libeditorconfig reads no .editorconfig; these tests skip themselves there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

// DOS text: the harbour dialect keeps a file's own line ends.
const char* const SOURCE = "function f\r\nif a\r\nx\r\nendif\r\nreturn nil\r\n";
const char* const STEP_2 = "function f\r\n  if a\r\n    x\r\n  endif\r\n  return nil\r\n";
const char* const STEP_3 = "function f\r\n   if a\r\n      x\r\n   endif\r\n   return nil\r\n";
const char* const STEP_5 =
    "function f\r\n     if a\r\n          x\r\n     endif\r\n     return nil\r\n";

// Two folders, each with an .editorconfig of its own: two/ matches *.prg
// only, and an .editorconfig above both says 8 for all, which "root" stops.
struct Folders {
  ScratchDir dir;
  Folders() {
    shell("mkdir " + dir.file("one") + " " + dir.file("two"));
    write_file(dir.file(".editorconfig"), "[*]\nindent_size = 8\n");
    write_file(dir.file("one/.editorconfig"), "root = true\n[*]\nindent_size = 2\n");
    write_file(dir.file("two/.editorconfig"),
               "root = true\n[*.prg]\nindent_size = 5\n[*.txt]\nindent_size = 1\n");
  }
};

#define SKIP_WITHOUT_EDITORCONFIG()                                           \
  if (!MARQUETH_EDITORCONFIG) {                                               \
    GTEST_SKIP() << "this build reads no .editorconfig (no libeditorconfig)"; \
  }

TEST(EditorConfig, GivesEachFileItsStepInPlace) {
  SKIP_WITHOUT_EDITORCONFIG();
  Folders folders;
  write_file(folders.dir.file("one/a.prg"), SOURCE);
  write_file(folders.dir.file("two/b.prg"), SOURCE);
  RunResult result =
      run_marqueth(folders.dir.path(), {"--dialect=harbour", "--quiet", "one/a.prg", "two/b.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(folders.dir.file("one/a.prg")), STEP_2);
  EXPECT_EQ(read_file(folders.dir.file("two/b.prg")), STEP_5);
}

// In one process, files in order: a directory with no .editorconfig above it
// is known bare once; one below it, or beside it, that holds one is still read.
TEST(EditorConfig, ADirectoryBelowOrBesideABareOneTakesItsOwn) {
  SKIP_WITHOUT_EDITORCONFIG();
  ScratchDir dir;
  shell("mkdir -p " + dir.file("bare/own") + " " + dir.file("bare/plain") + " " + dir.file("side"));
  write_file(dir.file("bare/own/.editorconfig"), "[*]\nindent_size = 2\n");
  write_file(dir.file("side/.editorconfig"), "[*]\nindent_size = 5\n");
  const char* const files[] = {"bare/a.prg", "bare/own/b.prg", "bare/plain/c.prg", "side/d.prg",
                               "bare/e.prg"};
  for (const char* file : files) write_file(dir.file(file), SOURCE);
  RunResult result = run_marqueth(dir.path(), {"--dialect=harbour", "--quiet", "--jobs=1", files[0],
                                               files[1], files[2], files[3], files[4]});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("bare/a.prg")), STEP_3);
  EXPECT_EQ(read_file(dir.file("bare/own/b.prg")), STEP_2);
  EXPECT_EQ(read_file(dir.file("bare/plain/c.prg")), STEP_3);
  EXPECT_EQ(read_file(dir.file("side/d.prg")), STEP_5);
  EXPECT_EQ(read_file(dir.file("bare/e.prg")), STEP_3);
}

TEST(EditorConfig, IndentOptionAndTheDbaseDialectAreNotMoved) {
  SKIP_WITHOUT_EDITORCONFIG();
  Folders folders;
  write_file(folders.dir.file("one/a.prg"), SOURCE);
  RunResult result =
      run_marqueth(folders.dir.path(), {"one/a.prg", "--dialect=harbour", "--indent=3"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(folders.dir.file("one/a.prg")), STEP_3);
  write_file(folders.dir.file("one/d.prg"), "if a\nx\nendif\n");
  run_marqueth(folders.dir.path(), {"one/d.prg"});
  EXPECT_EQ(read_file(folders.dir.file("one/d.prg")), "if a\r\n   x\r\nendif\r\n");
}

TEST(EditorConfig, CheckAndDiffUseTheStepOfEachFile) {
  SKIP_WITHOUT_EDITORCONFIG();
  Folders folders;
  write_file(folders.dir.file("one/a.prg"), STEP_2);  // as its step formats it
  write_file(folders.dir.file("two/b.prg"), STEP_2);  // not: its step is 5
  RunResult check =
      run_marqueth(folders.dir.path(), {"--check", "--dialect=harbour", "one/a.prg", "two/b.prg"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.standard_output, "two/b.prg\n");
  RunResult diff =
      run_marqueth(folders.dir.path(), {"--diff", "--dialect=harbour", "one/a.prg", "two/b.prg"});
  EXPECT_EQ(diff.exit_status, 0);
  EXPECT_EQ(diff.standard_output.find("--- one/a.prg"), std::string::npos);
  EXPECT_NE(diff.standard_output.find("+++ two/b.prg"), std::string::npos);
  EXPECT_NE(diff.standard_output.find("\n+          x\r\n"), std::string::npos)
      << diff.standard_output;
  EXPECT_EQ(read_file(folders.dir.file("two/b.prg")), STEP_2);
}

TEST(EditorConfig, TheFilterHasNoFileAndReadsNone) {
  SKIP_WITHOUT_EDITORCONFIG();
  Folders folders;
  RunResult result =
      run_marqueth_on_input(folders.dir.file("one"), {"--dialect=harbour", "-"}, SOURCE);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output, STEP_3);
  RunResult check =
      run_marqueth_on_input(folders.dir.file("one"), {"--check", "--dialect=harbour", "-"}, STEP_3);
  EXPECT_EQ(check.exit_status, 0);
  EXPECT_EQ(check.standard_output, "");
}

// --assume-filename gives standard input the settings of the file it
// names, which is never opened and need not exist: the filter and
// --check - take that file's step.
TEST(EditorConfig, StandardInputTakesTheStepOfTheFileItIsAssumedToBe) {
  SKIP_WITHOUT_EDITORCONFIG();
  Folders folders;
  struct Case {
    std::string name;  // from one/
    const char* expected;
  };
  const Case cases[] = {
      {"../two/b.prg", STEP_5},
      {"../two/new.prg", STEP_5},  // no such file
      {"a.prg", STEP_2},
      {folders.dir.file("two/c.prg"), STEP_5},
      {"../elsewhere/a.prg", STEP_3},  // no such directory: the default
  };
  write_file(folders.dir.file("two/b.prg"), "not this text\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string option = "--assume-filename=" + c.name;
    RunResult result =
        run_marqueth_on_input(folders.dir.file("one"), {"--dialect=harbour", option, "-"}, SOURCE);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, c.expected);
    EXPECT_EQ(result.standard_error, "");
    RunResult check = run_marqueth_on_input(
        folders.dir.file("one"), {"--check", option, "--dialect=harbour", "-"}, c.expected);
    EXPECT_EQ(check.exit_status, 0) << check.standard_output;
    RunResult changed = run_marqueth_on_input(
        folders.dir.file("one"), {"--check", option, "--dialect=harbour", "-"}, SOURCE);
    EXPECT_EQ(changed.exit_status, 1);
    EXPECT_EQ(changed.standard_output, "-\n");
  }
  EXPECT_EQ(read_file(folders.dir.file("two/b.prg")), "not this text\n");
  EXPECT_EQ(listing(folders.dir.file("one")), ".editorconfig ");
}

TEST(EditorConfig, AStepItCannotTakeLeavesTheDefault) {
  SKIP_WITHOUT_EDITORCONFIG();
  const char* const values[] = {"tab", "0", "33", "2x", ""};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    ScratchDir dir;
    write_file(dir.file(".editorconfig"),
               std::string("root = true\n[*]\nindent_size = ") + value + "\n");
    write_file(dir.file("a.prg"), SOURCE);
    RunResult result = run_marqueth(dir.path(), {"--dialect=harbour", "a.prg"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("a.prg")), STEP_3);
  }
}

// Files in four house styles, as they are written: CASE a step in and
// the closing RETURN at the routine; FOR's statements lined up after the
// word; tabs; routine bodies at the routine's column.
const char* const CASE_INDENTED =
    "FUNCTION Main()\n"
    "   LOCAL n := 1\n"
    "   DO CASE\n"
    "      CASE n == 1\n"
    "         ? \"one\"\n"
    "      OTHERWISE\n"
    "         ? \"other\"\n"
    "   ENDCASE\n"
    "RETURN NIL\n";
const char* const FOR_LINED_UP =
    "function Sum( a )\n"
    "   local n, t := 0\n"
    "   for n := 1 to Len( a )\n"
    "       t += a[ n ]\n"
    "   next\n"
    "   for n := 1 to 2\n"
    "       t++\n"
    "   next\n"
    "   return t\n";
const char* const IN_TABS = "PROCEDURE Show( x )\n\tIF x\n\t\t? x\n\tENDIF\n\tRETURN\n";
const char* const FLAT =
    "FUNCTION Twice( n )\nLOCAL m := n * 2\nIF m > 10\n   m := 10\nENDIF\nRETURN m\n";

// Two classes closed at their members' column.
const char* const ENDCLASS_WITH_MEMBERS =
    "CLASS TPair\n   DATA a\n   ENDCLASS\n\nCLASS TName\n   DATA cName\n   END CLASS\n";

// ELSE and ELSEIF a column right of their IF.
const char* const ELSE_OFF_IF =
    "PROCEDURE Pick( n )\n   IF n > 0\n      Up()\n    ELSEIF n < 0\n      Down()\n"
    "    ELSE\n      Stay()\n   ENDIF\n   RETURN\n";

// `text` formatted as a.prg in `dir`, whose .editorconfig is `config`
// (none where empty), with `options`.
std::string format_with(ScratchDir& dir, const std::string& config, const std::string& text,
                        const std::vector<std::string>& options = {}) {
  if (!config.empty()) write_file(dir.file(".editorconfig"), "root = true\n[*]\n" + config);
  write_file(dir.file("a.prg"), text);
  std::vector<std::string> arguments = {"a.prg", "--dialect=harbour", "--quiet"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  RunResult result = run_marqueth(dir.path(), arguments);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
  return read_file(dir.file("a.prg"));
}

// A key states its aspect: the file is not read for it, and --show-style
// prints it.
TEST(EditorConfig, AKeyStatedWinsOverWhatTheFileShows) {
  SKIP_WITHOUT_EDITORCONFIG();
  struct Case {
    const char* config;
    const char* text;
    const char* expected;
    const char* shown;  // in what --show-style prints
  };
  const Case cases[] = {
      {"marqueth_case_column = opener\n", CASE_INDENTED,
       "FUNCTION Main()\n   LOCAL n := 1\n   DO CASE\n   CASE n == 1\n      ? \"one\"\n"
       "   OTHERWISE\n      ? \"other\"\n   ENDCASE\nRETURN NIL\n",
       " --case-column=opener "},
      {"marqueth_return_column = BODY\n", CASE_INDENTED,
       "FUNCTION Main()\n   LOCAL n := 1\n   DO CASE\n      CASE n == 1\n         ? \"one\"\n"
       "      OTHERWISE\n         ? \"other\"\n   ENDCASE\n   RETURN NIL\n",
       " --return-column=body "},
      {"marqueth_flat_routines = true\n", IN_TABS,
       "PROCEDURE Show( x )\nIF x\n\t? x\nENDIF\nRETURN\n", " --flat-routines "},
      {"marqueth_for_offset = step\n", FOR_LINED_UP,
       "function Sum( a )\n   local n, t := 0\n   for n := 1 to Len( a )\n      t += a[ n ]\n"
       "   next\n   for n := 1 to 2\n      t++\n   next\n   return t\n",
       " --for-offset=step "},
      {"indent_size = 2\nmarqueth_for_offset = 4\n", FOR_LINED_UP,
       "function Sum( a )\n  local n, t := 0\n  for n := 1 to Len( a )\n      t += a[ n ]\n"
       "  next\n  for n := 1 to 2\n      t++\n  next\n  return t\n",
       " --for-offset=4 "},
      {"marqueth_endclass_column = class\n", ENDCLASS_WITH_MEMBERS,
       "CLASS TPair\n   DATA a\nENDCLASS\n\nCLASS TName\n   DATA cName\nEND CLASS\n",
       " --endclass-column=class "},
      {"marqueth_endclass_column = members\n", "CLASS TPair\nDATA a\nENDCLASS\n",
       "CLASS TPair\n   DATA a\n   ENDCLASS\n", " --endclass-column=members "},
      {"marqueth_else_offset = 0\n", ELSE_OFF_IF,
       "PROCEDURE Pick( n )\n   IF n > 0\n      Up()\n   ELSEIF n < 0\n      Down()\n"
       "   ELSE\n      Stay()\n   ENDIF\n   RETURN\n",
       " --else-offset=0 "},
      {"marqueth_else_offset = 1\n", "IF a\nb()\nELSE\nc()\nENDIF\n",
       "IF a\n   b()\n ELSE\n   c()\nENDIF\n", " --else-offset=1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    ScratchDir dir;
    EXPECT_EQ(format_with(dir, c.config, c.text), c.expected);
    write_file(dir.file("a.prg"), c.text);
    RunResult shown = run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg"});
    EXPECT_NE(shown.standard_output.find(c.shown), std::string::npos) << shown.standard_output;
  }
}

// An aspect a key states is not read: --show-style names no doubt of it.
TEST(EditorConfig, AnAspectAKeyStatesIsNotNamedAsReadOnLittleEvidence) {
  SKIP_WITHOUT_EDITORCONFIG();
  ScratchDir dir;
  write_file(dir.file("a.prg"),
             "FUNCTION Main()\n   // one\n   x := 1\n   // two\n   IF x\n      // three\n"
             "      y := 2\n// four, at column 0\n   ENDIF\n   // five\n   RETURN NIL\n");
  RunResult read = run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg"});
  EXPECT_EQ(read.standard_error,
            "a.prg: mixed, read on little evidence: --comment-column=keep-zero\n");
  write_file(dir.file(".editorconfig"), "root = true\n[*]\nmarqueth_comment_column = code\n");
  RunResult stated = run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg"});
  EXPECT_EQ(stated.standard_error, "");
  EXPECT_NE(stated.standard_output.find(" --comment-column=code "), std::string::npos);
}

TEST(EditorConfig, AnOptionWinsOverItsKey) {
  SKIP_WITHOUT_EDITORCONFIG();
  ScratchDir dir;
  const std::string config =
      "marqueth_case_column = opener\nmarqueth_return_column = body\n"
      "marqueth_flat_routines = true\n";
  // The options state what the file shows; the key left alone still wins.
  EXPECT_EQ(
      format_with(dir, config, CASE_INDENTED, {"--case-column=indented", "--indent-routines"}),
      "FUNCTION Main()\n   LOCAL n := 1\n   DO CASE\n      CASE n == 1\n         ? \"one\"\n"
      "      OTHERWISE\n         ? \"other\"\n   ENDCASE\n   RETURN NIL\n");
  EXPECT_EQ(format_with(dir, config, IN_TABS, {"--indent-routines"}), IN_TABS);
}

// A value a key does not take is passed over, as editors pass over one
// they do not know, and as indent_size does: the file's own style stands,
// with no message.
TEST(EditorConfig, AValueAKeyCannotTakeIsPassedOver) {
  SKIP_WITHOUT_EDITORCONFIG();
  const char* const configs[] = {
      "marqueth_case_column = indent\n", "marqueth_case_column =\n",
      "marqueth_return_column = zero\n", "marqueth_flat_routines = yes\n",
      "marqueth_for_offset = 0\n",       "marqueth_for_offset = 33\n",
      "marqueth_for_offset = none\n",    "marqueth_for_offset = 4 step\n",
      "marqueth_case-column = opener\n", "marqueth_case_columns = opener\n",
      "marqueth_else_offset = step\n",
  };
  for (const char* config : configs) {
    SCOPED_TRACE(config);
    ScratchDir dir;
    EXPECT_EQ(format_with(dir, config, CASE_INDENTED), CASE_INDENTED);
    EXPECT_EQ(format_with(dir, config, FOR_LINED_UP), FOR_LINED_UP);
    EXPECT_EQ(format_with(dir, config, FLAT), FLAT);
  }
}

TEST(EditorConfig, ShowStyleAsEditorconfigPrintsASectionForEachFile) {
  SKIP_WITHOUT_EDITORCONFIG();
  ScratchDir dir;
  write_file(dir.file("a.prg"), FOR_LINED_UP);
  write_file(dir.file("[b].prg"), IN_TABS);
  write_file(dir.file("d.prg"), "? 1\n");
  RunResult result = run_marqueth(
      dir.path(), {"--show-style=editorconfig", "--dialect=harbour", "./a.prg", "[b].prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
  EXPECT_EQ(result.standard_output,
            "[a.prg]\n"
            "indent_size = 3\n"
            "marqueth_flat_routines = false\n"
            "indent_style = space\n"
            "tab_width = 8\n"
            "marqueth_return_column = body\n"
            "marqueth_case_column = opener\n"
            "marqueth_declaration_column = body\n"
            "marqueth_closer_column = body\n"
            "marqueth_comment_column = code\n"
            "marqueth_directive_column = zero\n"
            "marqueth_conditional_code = flat\n"
            "marqueth_section_column = members\n"
            "marqueth_endclass_column = class\n"
            "marqueth_line_columns = place\n"
            "marqueth_body_offset = step\n"
            "marqueth_for_offset = 4\n"
            "marqueth_case_offset = step\n"
            "marqueth_else_offset = 0\n"
            "marqueth_minority_step = none\n"
            "marqueth_command_blocks = none\n"
            "\n"
            "[\\[b\\].prg]\n"
            "indent_size = 8\n"
            "marqueth_flat_routines = false\n"
            "indent_style = tab\n"
            "tab_width = 8\n"
            "marqueth_return_column = body\n"
            "marqueth_case_column = opener\n"
            "marqueth_declaration_column = body\n"
            "marqueth_closer_column = body\n"
            "marqueth_comment_column = code\n"
            "marqueth_directive_column = zero\n"
            "marqueth_conditional_code = flat\n"
            "marqueth_section_column = members\n"
            "marqueth_endclass_column = class\n"
            "marqueth_line_columns = place\n"
            "marqueth_body_offset = step\n"
            "marqueth_for_offset = step\n"
            "marqueth_case_offset = step\n"
            "marqueth_else_offset = 0\n"
            "marqueth_minority_step = none\n"
            "marqueth_command_blocks = none\n");
  // The dBase dialect reads no .editorconfig: its section is empty.
  RunResult dbase = run_marqueth(dir.path(), {"--show-style=editorconfig", "d.prg", "a.prg"});
  EXPECT_EQ(dbase.exit_status, 0);
  EXPECT_EQ(dbase.standard_output, "[d.prg]\n\n[a.prg]\n");
}

// The sections --show-style=editorconfig prints, pinned in .editorconfig,
// state each file's style: the files come out as reading them gives,
// unchanged, and copies with every line at column 0, which show no style,
// come back in their own; a name with a glob's bytes is matched as itself.
// Without the marqueth_ keys, the step pinned would leave FOR's statements
// at one step and the closing RETURN with the body.
TEST(EditorConfig, TheStyleShownPinnedInEditorconfigFormatsAsReadingDoes) {
  SKIP_WITHOUT_EDITORCONFIG();
  const char* const texts[] = {CASE_INDENTED, FOR_LINED_UP, IN_TABS, FLAT};
  const char* const names[] = {"a.prg", "b.prg", "[c].prg", "d{1,2}.prg"};
  ScratchDir dir;
  for (int i = 0; i < 4; ++i) write_file(dir.file(names[i]), texts[i]);
  RunResult shown = run_marqueth(dir.path(), {"--show-style=editorconfig", "--dialect=harbour",
                                              "a.prg", "b.prg", "[c].prg", "d{1,2}.prg"});
  ASSERT_EQ(shown.exit_status, 0);
  const std::string pinned = "root = true\n" + shown.standard_output;
  write_file(dir.file(".editorconfig"), pinned);
  auto flattened = [](std::string text) {
    std::string flat;
    bool line_start = true;
    for (char c : text) {
      if (line_start && (c == ' ' || c == '\t')) continue;
      line_start = c == '\n';
      flat += c;
    }
    return flat;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4; ++i) {
      write_file(dir.file(names[i]), pass == 0 ? texts[i] : flattened(texts[i]));
    }
    RunResult run = run_marqueth(
        dir.path(), {"--dialect=harbour", "--quiet", "a.prg", "b.prg", "[c].prg", "d{1,2}.prg"});
    EXPECT_EQ(run.exit_status, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read_file(dir.file(names[i])), texts[i]) << names[i];
  }
  RunResult again = run_marqueth(dir.path(), {"--show-style=editorconfig", "--dialect=harbour",
                                              "a.prg", "b.prg", "[c].prg", "d{1,2}.prg"});
  EXPECT_EQ(again.standard_output, shown.standard_output);
  // The usual keys alone.
  std::string usual;
  size_t start = 0;
  while (start < pinned.size()) {
    size_t end = pinned.find('\n', start) + 1;
    if (pinned.compare(start, 9, "marqueth_") != 0) usual += pinned.substr(start, end - start);
    start = end;
  }
  write_file(dir.file(".editorconfig"), usual);
  write_file(dir.file("a.prg"), flattened(CASE_INDENTED));
  write_file(dir.file("b.prg"), FOR_LINED_UP);
  run_marqueth(dir.path(), {"--dialect=harbour", "--quiet", "a.prg", "b.prg"});
  EXPECT_NE(read_file(dir.file("a.prg")), CASE_INDENTED);
  EXPECT_NE(read_file(dir.file("b.prg")), FOR_LINED_UP);
}

}  // namespace
}  // namespace marqueth_test
