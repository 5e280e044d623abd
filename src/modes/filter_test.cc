#include "modes/filter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "modes/check_diff.h"
#include "platform/fault_seam_for_tests.h"
#include "platform/memory_file_for_tests.h"
#include "platform/platform.h"
#include "platform/scratch_directory_for_tests.h"
#include "run/text_run.h"

namespace marqueth {
namespace {

// The filter keeps its input in a memory file before it formats it. Where
// that file cannot be made or written, the input comes back unchanged on
// the give-back descriptor (standard output, for an editor), and the
// outcome says why.
const std::string INPUT = "IF X\nY\nENDIF\n";

TEST(FilterFaults, InputThatCannotBeKeptComesBackWhole) {
  struct Case {
    const char* what;
    Operation operation;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"making the memory file", Operation::OPEN, EMFILE, "Cannot open temp file !\n"},
      {"writing the memory file", Operation::WRITE, ENOSPC, "Cannot write temp file !\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile input(INPUT);
    MemoryFile given_back;
    Redirected redirected(STANDARD_INPUT_FD, input.fd());
    int kept_fd = 0;
    FailingSystem failing(c.operation, 1, c.code);
    FileOutcome outcome = keep_standard_input(kept_fd, given_back.fd());
    EXPECT_TRUE(failing.fired()) << "the planned call never came";
    EXPECT_STREQ(failure_row(outcome.failure).message, c.message);
    EXPECT_EQ(outcome.error.code, c.code);
    EXPECT_EQ(kept_fd, -1);
    EXPECT_EQ(given_back.contents(), INPUT);
  }
}

// Where the formatted text cannot be written to its memory file, standard
// output gets the input back byte for byte, for the editor's buffer.
TEST(FilterFaults, FailedWriteOfTheFormattedTextGivesTheInputBack) {
  MemoryFile input(INPUT);
  MemoryFile output;
  auto diagnostics = std::make_unique<BlockDiagnostics>();
  auto screen = std::make_unique<TextWriter>();
  MemoryFile shown;
  open_writer(*screen, shown.fd());
  auto text_run = std::make_unique<TextRun>();
  RunSettings settings;
  settings.text_run = text_run.get();
  settings.eol = EOL_CRLF;
  FileOutcome outcome;
  bool fired = false;
  {
    Redirected from_input(STANDARD_INPUT_FD, input.fd());
    Redirected to_output(STANDARD_OUTPUT_FD, output.fd());
    // The first write keeps the input, the second is the formatted text's.
    FailingSystem failing(Operation::WRITE, 2, ENOSPC);
    outcome = filter_standard_input(RunOptions{}, settings, *diagnostics, *screen);
    fired = failing.fired();
  }
  EXPECT_TRUE(fired);
  EXPECT_STREQ(failure_row(outcome.failure).message, "Cannot write temp file !\n");
  EXPECT_EQ(outcome.error.code, ENOSPC);
  EXPECT_EQ(output.contents(), INPUT);
}

// A read error of a moment is tried again: the input is kept whole.
TEST(FilterFaults, ReadThatFailsOnceIsTriedAgain) {
  MemoryFile input(INPUT);
  Redirected redirected(STANDARD_INPUT_FD, input.fd());
  int kept_fd = -1;
  FailingSystem failing(Operation::READ, 1, EIO);
  FileOutcome outcome = keep_standard_input(kept_fd);
  EXPECT_TRUE(failing.fired());
  EXPECT_EQ(outcome.failure, Failure::NONE);
  ASSERT_GE(kept_fd, 0);
  EXPECT_EQ(scratch_file_contents(kept_fd), INPUT);
  close_file(kept_fd);
}

// --check and --diff read the file and format it into memory: a failed
// read is the file's failure, and nothing is written anywhere.
TEST(CheckFaults, FailedReadOfTheFileIsReported) {
  for (bool show_diff : {false, true}) {
    SCOPED_TRACE(show_diff ? "--diff" : "--check");
    ScratchDirectory scratch;
    ASSERT_TRUE(scratch.entered());
    write_named_file("a.prg", INPUT);
    auto diagnostics = std::make_unique<BlockDiagnostics>();
    auto out = std::make_unique<TextWriter>();
    MemoryFile shown;
    open_writer(*out, shown.fd());
    auto text_run = std::make_unique<TextRun>();
    RunSettings settings;
    settings.text_run = text_run.get();
    settings.eol = EOL_CRLF;
    FailingSystem failing(Operation::READ, 1, EIO);
    CheckOutcome checked =
        check_file("a.prg", RunOptions{}, settings, show_diff, *diagnostics, *out);
    EXPECT_TRUE(failing.fired());
    EXPECT_STREQ(failure_row(checked.outcome.failure).message, "Cannot read file !\n");
    EXPECT_EQ(checked.outcome.error.code, EIO);
    EXPECT_EQ(read_named_file("a.prg"), INPUT);
    // The run's reader and writer threads, where the machine gave it some.
    close_text_run(*text_run);
  }
}

}  // namespace
}  // namespace marqueth
