// Indentation in tabs in the harbour dialect, through the real binary: the
// file's own majority, an .editorconfig's indent_style and tab_width, and the
// options, which win over both. The dBase dialect always writes spaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

const char* const SOURCE = "function f\nif a\nx\nendif\nreturn nil\n";
const char* const IN_TABS = "function f\r\n\tif a\r\n\t\tx\r\n\tendif\r\n\treturn nil\r\n";
const char* const IN_SPACES = "function f\r\n   if a\r\n      x\r\n   endif\r\n   return nil\r\n";
// A file in tabs of 8 columns, written in spaces: its levels keep their width.
const char* const IN_SPACES_OF_A_TAB =
    "function f\r\n        if a\r\n                x\r\n        endif\r\n        return nil\r\n";

#define SKIP_WITHOUT_EDITORCONFIG()                                           \
  if (!MARQUETH_EDITORCONFIG) {                                               \
    GTEST_SKIP() << "this build reads no .editorconfig (no libeditorconfig)"; \
  }

std::string formatted_in(ScratchDir& dir, const std::string& editorconfig,
                         const std::vector<std::string>& options, const std::string& text) {
  if (!editorconfig.empty()) write_file(dir.file(".editorconfig"), "root = true\n" + editorconfig);
  write_file(dir.file("a.prg"), text);
  // DOS text out, whatever the input's line ends: these are about tabs.
  std::vector<std::string> arguments = {"a.prg", "--dialect=harbour", "--quiet", "--eol=crlf"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  RunResult result = run_marqueth(dir.path(), arguments);
  EXPECT_EQ(result.exit_status, 0) << result.standard_output;
  return read_file(dir.file("a.prg"));
}

TEST(TabStyle, OptionsStateTabsOrSpaces) {
  ScratchDir dir;
  EXPECT_EQ(formatted_in(dir, "", {"--indent-style=tab"}, SOURCE), IN_TABS);
  EXPECT_EQ(formatted_in(dir, "", {"--indent-style=space"}, IN_TABS), IN_SPACES_OF_A_TAB);
  // Four spaces are one tab of 4 columns.
  EXPECT_EQ(formatted_in(dir, "", {"--indent-style=tab", "--tab-width=4"},
                         "function f\n    if a\n        x\n    endif\n"),
            "function f\r\n\tif a\r\n\t\tx\r\n\tendif\r\n");
}

TEST(TabStyle, EditorConfigStatesTheStyleAndOptionsWinOverIt) {
  SKIP_WITHOUT_EDITORCONFIG();
  ScratchDir dir;
  const std::string tabs = "[*]\nindent_style = tab\n";
  EXPECT_EQ(formatted_in(dir, tabs, {}, SOURCE), IN_TABS);
  EXPECT_EQ(formatted_in(dir, tabs, {"--indent-style=space"}, SOURCE), IN_SPACES);
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_style = space\n", {"--indent-style=tab"}, SOURCE),
            IN_TABS);
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_style = space\n", {}, IN_TABS), IN_SPACES_OF_A_TAB);
}

TEST(TabStyle, TheTabWidthIsTabWidthElseIndentSizeElseEight) {
  SKIP_WITHOUT_EDITORCONFIG();
  ScratchDir plain;
  // In a file indented with spaces, a continued line's tab counts its width.
  const char* continued = "function f\n   y()\n   z()\nx := a + ;\n\tb\n";
  auto in_spaces = [](const char* step, const char* tab) {
    return std::string("function f\r\n") + step + "y()\r\n" + step + "z()\r\n" + step +
           "x := a + ;\r\n" + tab + step + "b\r\n";
  };
  EXPECT_EQ(formatted_in(plain, "", {"--indent=2"}, continued), in_spaces("  ", "  "));
  ScratchDir dir;
  EXPECT_EQ(formatted_in(dir, "[*]\ntab_width = 4\n", {}, continued), in_spaces("   ", "    "));
  EXPECT_EQ(formatted_in(dir, "[*]\ntab_width = 4\n", {"--tab-width=2"}, continued),
            in_spaces("   ", "  "));
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_size = 2\n", {}, continued), in_spaces("  ", "  "));
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_size = 2\ntab_width = 4\n", {}, continued),
            in_spaces("  ", "    "));
  EXPECT_EQ(formatted_in(dir, "[*]\ncharset = utf-8\n", {}, continued),
            in_spaces("   ", "        "));
  // In tabs, a level is one tab of the width that indent_size gives.
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_style = tab\nindent_size = 4\n", {},
                         "function f\n        if a\n    x\n        endif\n"),
            "function f\r\n\tif a\r\n\t\tx\r\n\tendif\r\n");
}

// Where nothing states the style, most of the file's indented lines decide,
// and the others are mended to them.
TEST(TabStyle, TheFilesMajorityDecides) {
  ScratchDir dir;
  EXPECT_EQ(formatted_in(dir, "", {}, "function f\n\tif a\n\t\tx\n   endif\n\treturn nil\n"),
            IN_TABS);
  EXPECT_EQ(formatted_in(dir, "", {}, "function f\n   if a\n\t\tx\n   endif\n\treturn nil\n"),
            IN_SPACES);
  // An even split, or no indented line, keeps spaces.
  EXPECT_EQ(formatted_in(dir, "", {}, "function f\n\tif a\n      x\nendif\nreturn nil\n"),
            IN_SPACES);
  EXPECT_EQ(formatted_in(dir, "", {}, SOURCE), IN_SPACES);
  // The code's lines count, not those of its TEXT blocks.
  const char* text_in_tabs =
      "function f\r\n   local c\r\n   TEXT INTO c\r\n\t<a>\r\n\t\t<b>\r\n\t\t<c>\r\n\t\t<d>\r\n"
      "\t</a>\r\n   ENDTEXT\r\n   return c\r\n";
  EXPECT_EQ(formatted_in(dir, "", {}, text_in_tabs), text_in_tabs);
  // Every other aspect stated: the file is still read for its tabs.
  EXPECT_EQ(
      formatted_in(dir, "",
                   {"--indent=8", "--indent-routines", "--return-column=body",
                    "--case-column=opener", "--declaration-column=body", "--closer-column=body",
                    "--comment-column=code", "--directive-column=zero", "--conditional-code=flat",
                    "--section-column=members", "--endclass-column=class"},
                   IN_TABS),
      IN_TABS);
  // Stated settings win over the majority.
  EXPECT_EQ(formatted_in(dir, "", {"--indent-style=space"}, IN_TABS), IN_SPACES_OF_A_TAB);
  const char* in_tabs_mostly = "function f\n\tif a\n\t\tx\n\tendif\n   return nil\n";
  EXPECT_EQ(formatted_in(dir, "", {"--indent-style=space"}, in_tabs_mostly), IN_SPACES_OF_A_TAB);
  EXPECT_EQ(formatted_in(dir, "", {"--indent-style=space", "--indent=3"}, in_tabs_mostly),
            IN_SPACES);
  if (MARQUETH_EDITORCONFIG) {
    EXPECT_EQ(formatted_in(dir, "[*]\nindent_style = space\nindent_size = 3\n", {}, in_tabs_mostly),
              IN_SPACES);
  }
}

TEST(TabStyle, StandardInputShowsItsOwnStyle) {
  ScratchDir dir;
  RunResult result = run_marqueth_on_input(dir.path(), {"--dialect=harbour", "--eol=crlf", "-"},
                                           "function f\n\tif a\nx\nendif\n\treturn nil\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output, IN_TABS);
  if (!MARQUETH_EDITORCONFIG) return;
  // With the settings of the file it stands for.
  write_file(dir.file(".editorconfig"), "root = true\n[*.prg]\nindent_style = tab\n");
  RunResult assumed = run_marqueth_on_input(
      dir.path(), {"--dialect=harbour", "--eol=crlf", "--assume-filename=a.prg", "-"}, SOURCE);
  EXPECT_EQ(assumed.standard_output, IN_TABS);
}

TEST(TabStyle, ShowStylePrintsTabsOrSpaces) {
  ScratchDir dir;
  write_file(dir.file("t.prg"), IN_TABS);
  write_file(dir.file("s.prg"), IN_SPACES);
  RunResult result = run_marqueth(dir.path(), {"--dialect=harbour", "--show-style", "t.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_NE(result.standard_output.find(" --indent-style=tab --tab-width=8"), std::string::npos)
      << result.standard_output;
  EXPECT_NE(result.standard_output.find("--indent=8"), std::string::npos) << result.standard_output;
  result = run_marqueth(dir.path(),
                        {"--dialect=harbour", "--show-style", "--tab-width=4", "s.prg", "t.prg"});
  EXPECT_NE(result.standard_output.find(" --indent-style=space --tab-width=4"), std::string::npos)
      << result.standard_output;
  EXPECT_EQ(read_file(dir.file("t.prg")), IN_TABS);
}

TEST(TabStyle, TheDbaseDialectWritesSpaces) {
  SKIP_WITHOUT_EDITORCONFIG();
  ScratchDir dir;
  write_file(dir.file(".editorconfig"), "root = true\n[*]\nindent_style = tab\ntab_width = 4\n");
  write_file(dir.file("d.prg"), "if a\n\tx\n\tendif\n");
  RunResult result = run_marqueth(dir.path(), {"d.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(dir.file("d.prg")), "if a\r\n   x\r\nendif\r\n");
  write_file(dir.file("d.prg"), "if a\n\tx\n\tendif\n");
  run_marqueth(dir.path(), {"d.prg", "--indent-style=tab", "--tab-width=4"});
  EXPECT_EQ(read_file(dir.file("d.prg")), "if a\r\n   x\r\nendif\r\n");
}

}  // namespace
}  // namespace marqueth_test
