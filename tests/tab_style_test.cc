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

#define SKIP_WITHOUT_EDITORCONFIG()                                           \
  if (!MARQUETH_EDITORCONFIG) {                                               \
    GTEST_SKIP() << "this build reads no .editorconfig (no libeditorconfig)"; \
  }

std::string formatted_in(ScratchDir& dir, const std::string& editorconfig,
                         const std::vector<std::string>& options, const std::string& text) {
  if (!editorconfig.empty()) write_file(dir.file(".editorconfig"), "root = true\n" + editorconfig);
  write_file(dir.file("a.prg"), text);
  std::vector<std::string> arguments = {"a.prg", "--dialect=harbour", "--quiet"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  RunResult result = run_marqueth(dir.path(), arguments);
  EXPECT_EQ(result.exit_status, 0) << result.standard_output;
  return read_file(dir.file("a.prg"));
}

TEST(TabStyle, OptionsStateTabsOrSpaces) {
  ScratchDir dir;
  EXPECT_EQ(formatted_in(dir, "", {"--indent-style=tab"}, SOURCE), IN_TABS);
  EXPECT_EQ(formatted_in(dir, "", {"--indent-style=space"}, IN_TABS), IN_SPACES);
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
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_style = space\n", {}, IN_TABS), IN_SPACES);
}

TEST(TabStyle, TheTabWidthIsTabWidthElseIndentSizeElseEight) {
  SKIP_WITHOUT_EDITORCONFIG();
  ScratchDir dir;
  // A continued line's tab counts its width in spaces.
  const char* continued = "function f\nx := a + ;\n\tb\n";
  EXPECT_EQ(formatted_in(dir, "[*]\ntab_width = 4\n", {}, continued),
            "function f\r\n   x := a + ;\r\n       b\r\n");
  EXPECT_EQ(formatted_in(dir, "[*]\ntab_width = 4\n", {"--tab-width=2"}, continued),
            "function f\r\n   x := a + ;\r\n     b\r\n");
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_size = 2\n", {}, continued),
            "function f\r\n  x := a + ;\r\n    b\r\n");
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_size = 2\ntab_width = 4\n", {}, continued),
            "function f\r\n  x := a + ;\r\n      b\r\n");
  EXPECT_EQ(formatted_in(dir, "[*]\ncharset = utf-8\n", {}, continued),
            "function f\r\n   x := a + ;\r\n           b\r\n");
  // In tabs, a level is one tab of the width that indent_size gives.
  EXPECT_EQ(formatted_in(dir, "[*]\nindent_style = tab\nindent_size = 4\n", {},
                         "function f\n        if a\n    x\n        endif\n"),
            "function f\r\n\tif a\r\n\t\tx\r\n\tendif\r\n");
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
