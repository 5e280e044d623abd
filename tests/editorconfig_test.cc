// The harbour dialect's step from .editorconfig, through the real binary,
// in every way of running: in place on several files (each its own step),
// --check, --diff and the filter, which has no file and reads none.
// "--indent=" and the dBase dialect are not moved by it. A build without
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

}  // namespace
}  // namespace marqueth_test
