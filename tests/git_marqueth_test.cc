// contrib/git-marqueth in a scratch git repository: "git marqueth [COMMIT]"
// re-indents only the lines changed since COMMIT, with MARQUETH_OPTIONS and
// its own options, and its hook form refuses a commit only for the lines
// the commit changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

// Two blocks, every line at column 0: nothing of it is formatted.
const char* const UNFORMATTED = "if a\nx\nendif\nif b\ny\nendif\n";

bool have_git() { return shell("command -v git >/dev/null") == 0; }

// A repository with UNFORMATTED committed as "my file.prg", and the shell
// prefix that runs commands in it with marqueth and git-marqueth on PATH.
struct Repository {
  ScratchDir dir;
  std::string in_repo;
  Repository() {
    in_repo = "cd '" + dir.path() + "' && export PATH='" + MARQUETH_BUILD_DIR + ":" +
              MARQUETH_SOURCE_DIR + "/contrib:" + std::getenv("PATH") +
              "' && unset MARQUETH_OPTIONS && ";
    write_file(dir.file("my file.prg"), UNFORMATTED);
    EXPECT_EQ(run("git init -q . && git config user.email t@example.com && "
                  "git config user.name t && git add . && git commit -q -m first"),
              0);
  }
  int run(const std::string& command) const { return shell(in_repo + command); }
  std::string text(const std::string& name) const { return read_file(dir.file(name)); }
};

TEST(GitMarqueth, FormatsOnlyTheLinesChangedSinceHead) {
  if (!have_git()) GTEST_SKIP() << "no git on this machine";
  Repository repository;
  // Line 5 changed, not staged; a new file staged whole; an unchanged
  // .prg file and a changed file of another kind are left alone.
  write_file(repository.dir.file("my file.prg"), "if a\nx\nendif\nif b\nz\nendif\n");
  write_file(repository.dir.file("new.PRG"), "do while t\nskip\nenddo\n");
  write_file(repository.dir.file("notes.txt"), "if a\nx\nendif\n");
  ASSERT_EQ(repository.run("git add new.PRG notes.txt && mkdir sub"), 0);
  EXPECT_EQ(repository.run("cd sub && git marqueth"), 0);
  EXPECT_EQ(repository.text("my file.prg"), "if a\nx\nendif\nif b\n   z\nendif\n");
  EXPECT_EQ(repository.text("new.PRG"), "do while t\n   skip\nenddo\n");
  EXPECT_EQ(repository.text("notes.txt"), "if a\nx\nendif\n");
  EXPECT_FALSE(file_exists(repository.dir.file("indent.xxx")));
}

TEST(GitMarqueth, TakesACommitAndTheRepositorysOptions) {
  if (!have_git()) GTEST_SKIP() << "no git on this machine";
  Repository repository;
  write_file(repository.dir.file("my file.prg"), "if a\nx\nendif\nif b\nz\nendif\n");
  ASSERT_EQ(repository.run("git commit -q -am second"), 0);
  // Nothing changed since HEAD; line 5 since HEAD~1.
  EXPECT_EQ(repository.run("git marqueth"), 0);
  EXPECT_EQ(repository.text("my file.prg"), "if a\nx\nendif\nif b\nz\nendif\n");
  EXPECT_EQ(repository.run("MARQUETH_OPTIONS='--dialect=dbase' git marqueth HEAD~1 -C"), 0);
  EXPECT_EQ(repository.text("my file.prg"), "if a\nx\nendif\nif b\n   Z\nendif\n");
  // Options after "--" too, and a removed line changes nothing.
  write_file(repository.dir.file("my file.prg"), "if a\nx\nendif\nif b\nendif\n");
  EXPECT_EQ(repository.run("git marqueth HEAD -- --eol=crlf"), 0);
  EXPECT_EQ(repository.text("my file.prg"), "if a\nx\nendif\nif b\nendif\n");
  EXPECT_NE(repository.run("git marqueth HEAD~1 HEAD 2>/dev/null"), 0);
}

TEST(GitMarqueth, TheHookRefusesACommitOnlyForItsOwnLines) {
  if (!have_git()) GTEST_SKIP() << "no git on this machine";
  Repository repository;
  if (repository.run("marqueth --help | grep -q -- --assume-filename") != 0) {
    GTEST_SKIP() << "this marqueth has no --assume-filename, which the hook needs";
  }
  ASSERT_EQ(repository.run("printf '#!/bin/sh\\nexec git marqueth --staged-check\\n' > "
                           ".git/hooks/pre-commit && chmod +x .git/hooks/pre-commit"),
            0);
  // A changed line that is not formatted: refused, though the working tree
  // has it formatted (the staged text counts).
  write_file(repository.dir.file("my file.prg"), "if a\nx\nendif\nif b\nz\nendif\n");
  ASSERT_EQ(repository.run("git add 'my file.prg'"), 0);
  write_file(repository.dir.file("my file.prg"), "if a\nx\nendif\nif b\n   z\nendif\n");
  EXPECT_NE(repository.run("git commit -q -m refused 2>/dev/null"), 0);
  EXPECT_EQ(repository.run("test \"$(git rev-list --count HEAD)\" = 1"), 0);
  // The changed line formatted, the old lines not: accepted.
  ASSERT_EQ(repository.run("git add 'my file.prg' && git commit -q -m accepted"), 0);
  EXPECT_EQ(repository.run("test \"$(git rev-list --count HEAD)\" = 2"), 0);
}

}  // namespace
}  // namespace marqueth_test
