// The git hook in contrib/, installed in real repositories: file names that
// git would quote, the settings of the file a staged text is for, and a
// formatter that is missing or cannot check, each told apart from a text
// that is not formatted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "binary_runner.h"

namespace marqueth_test {
namespace {

const char* const UNFORMATTED = "if a\r\n  x = 1\r\nendif\r\n";
const char* const FORMATTED = "if a\r\n   x = 1\r\nendif\r\n";

bool have(const std::string& tool) { return shell("command -v " + tool + " >/dev/null") == 0; }

// A repository with the hook installed; `path` is prepended to PATH for git
// and the hook, and `options` are its MARQUETH_OPTIONS; commit() gives git's exit status with the
// hook's standard error kept in `hook_errors`.
struct Repository {
  ScratchDir dir;
  std::string path = std::string(MARQUETH_BUILD_DIR) + ":" + std::getenv("PATH");
  std::string options;  // MARQUETH_OPTIONS for the hook, when not empty
  std::string hook_errors;

  Repository() {
    std::string hook = std::string(MARQUETH_SOURCE_DIR) + "/contrib/pre-commit";
    in_repo(
        "git init -q . && git config user.email t@example.com && git config user.name t && "
        "cp '" +
        hook + "' .git/hooks/pre-commit && chmod +x .git/hooks/pre-commit");
  }
  int in_repo(const std::string& command) const {
    std::string environment = "PATH='" + path + "'";
    if (!options.empty()) environment += " MARQUETH_OPTIONS='" + options + "'";
    return shell("cd '" + dir.path() + "' && export " + environment + " && " + command);
  }
  int commit(const std::string& message) {
    int status = in_repo("git add -A . && git commit -q -m '" + message + "' 2>hook.err");
    hook_errors = read_file(dir.file("hook.err"));
    std::remove(dir.file("hook.err").c_str());
    return status;
  }
  bool committed(const std::string& name) const {
    return in_repo("git cat-file -e 'HEAD:" + name + "' 2>/dev/null") == 0;
  }
};

#define SKIP_WITHOUT_GIT_AND_BASH() \
  if (!have("git") || !have("bash")) GTEST_SKIP() << "needs git and bash"

// Names that git quotes in its plain listing, and one with a space.
TEST(PreCommitHook, ChecksFilesOfEveryName) {
  SKIP_WITHOUT_GIT_AND_BASH();
  const char* const names[] = {"with space.prg", "\xc3\xa9t\xc3\xa9.prg", "tab\there.prg"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Repository repository;
    write_file(repository.dir.file(name), UNFORMATTED);
    EXPECT_NE(repository.commit("unformatted"), 0);
    EXPECT_NE(repository.hook_errors.find(std::string("pre-commit: ") + name + " is not formatted"),
              std::string::npos)
        << repository.hook_errors;
    EXPECT_FALSE(repository.committed(name));
    write_file(repository.dir.file(name), FORMATTED);
    EXPECT_EQ(repository.commit("formatted"), 0) << repository.hook_errors;
    EXPECT_TRUE(repository.committed(name));
  }
}

// A formatted text with a block left open passes: the hook checks the
// formatting, not the blocks (marqueth's status 3); one that would change
// as well is refused as not formatted.
TEST(PreCommitHook, BlockErrorsOfAFormattedTextDoNotRefuseIt) {
  SKIP_WITHOUT_GIT_AND_BASH();
  Repository repository;
  write_file(repository.dir.file("open.prg"), "do while t\r\n  skip\r\n");
  EXPECT_NE(repository.commit("unformatted"), 0);
  EXPECT_NE(repository.hook_errors.find("pre-commit: open.prg is not formatted"), std::string::npos)
      << repository.hook_errors;
  write_file(repository.dir.file("open.prg"), "do while t\r\n   skip\r\n");
  EXPECT_EQ(repository.commit("formatted"), 0) << repository.hook_errors;
  EXPECT_TRUE(repository.committed("open.prg"));
}

// The staged text is checked with the step the file's .editorconfig gives.
TEST(PreCommitHook, TakesTheSettingsOfTheStagedFile) {
  SKIP_WITHOUT_GIT_AND_BASH();
  if (!MARQUETH_EDITORCONFIG) GTEST_SKIP() << "this build reads no .editorconfig";
  Repository repository;
  repository.options = "--eol=keep --dialect=harbour";
  ASSERT_EQ(mkdir(repository.dir.file("src").c_str(), 0755), 0);
  write_file(repository.dir.file("src/.editorconfig"), "root = true\n[*.prg]\nindent_size = 4\n");
  write_file(repository.dir.file("src/a.prg"), "function f\n   return nil\n");
  EXPECT_NE(repository.commit("step 3"), 0);
  EXPECT_NE(repository.hook_errors.find("pre-commit: src/a.prg is not formatted"),
            std::string::npos)
      << repository.hook_errors;
  write_file(repository.dir.file("src/a.prg"), "function f\n    return nil\n");
  EXPECT_EQ(repository.commit("step 4"), 0) << repository.hook_errors;
  EXPECT_TRUE(repository.committed("src/a.prg"));
}

// No marqueth on PATH, or one that fails: the commit is refused, and the
// hook says that the check could not be made, not that the text is wrong.
TEST(PreCommitHook, RefusesTheCommitWhenTheFormatterCannotCheck) {
  SKIP_WITHOUT_GIT_AND_BASH();
  {
    Repository repository;
    repository.path = "/usr/local/bin:/usr/bin:/bin";
    if (repository.in_repo("command -v marqueth >/dev/null") == 0) {
      GTEST_SKIP() << "marqueth is installed on this machine's PATH";
    }
    write_file(repository.dir.file("a.prg"), FORMATTED);
    EXPECT_NE(repository.commit("no formatter"), 0);
    EXPECT_EQ(repository.hook_errors,
              "pre-commit: marqueth is not on PATH, so the staged .prg files cannot be checked; "
              "install it or put it on PATH (git commit --no-verify skips this hook)\n");
    EXPECT_FALSE(repository.committed("a.prg"));
    // Without a .prg file staged, the hook has nothing to check.
    std::remove(repository.dir.file("a.prg").c_str());
    write_file(repository.dir.file("notes.txt"), "text\n");
    EXPECT_EQ(repository.commit("no prg"), 0) << repository.hook_errors;
  }
  Repository repository;
  ScratchDir tools;
  write_file(tools.file("marqueth"), "#!/bin/sh\ncat >/dev/null\necho 'broken' >&2\nexit 1\n");
  ASSERT_EQ(chmod(tools.file("marqueth").c_str(), 0755), 0);
  repository.path = tools.path() + ":" + std::getenv("PATH");
  write_file(repository.dir.file("a.prg"), FORMATTED);
  EXPECT_NE(repository.commit("broken formatter"), 0);
  EXPECT_EQ(repository.hook_errors,
            "pre-commit: a.prg could not be checked (marqueth exit status 1): broken\n");
  EXPECT_FALSE(repository.committed("a.prg"));
}

}  // namespace
}  // namespace marqueth_test
