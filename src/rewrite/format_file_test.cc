#include "rewrite/format_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/fault_seam_for_tests.h"
#include "platform/memory_file_for_tests.h"
#include "platform/platform.h"
#include "platform/scratch_directory_for_tests.h"
#include "platform/temp_file.h"
#include "run/text_run.h"

namespace marqueth {
namespace {

// The in-place run of one file in a scratch directory of its own, with one
// call of the system failed through the fault seam: whatever fails, the
// source keeps its old text whole, and the outcome (the message and the
// number the driver shows) is the one of that failure.
const std::string SOURCE = "IF X\r\nY\r\nENDIF\r\n";
const std::string FORMATTED = "IF X\r\n   Y\r\nENDIF\r\n";

struct FaultedRun {
  FileOutcome outcome;
  bool fired;
};

// A source of many lines, more than one buffer of the reader and the
// writer: its reads and writes are made by their threads (POSIX).
std::string large_source(std::string& formatted) {
  std::string source;
  formatted.clear();
  while (source.size() < 1024 * 1024) {
    source += SOURCE;
    formatted += FORMATTED;
  }
  return source;
}

FaultedRun format_with_fault(Operation operation, int fail_at, int code) {
  auto diagnostics = std::make_unique<BlockDiagnostics>();
  auto screen = std::make_unique<TextWriter>();
  MemoryFile shown;
  open_writer(*screen, shown.fd());
  auto text_run = std::make_unique<TextRun>();
  RunSettings settings;
  settings.text_run = text_run.get();
  settings.quiet = true;  // the screen writes nothing: every write is the file's
  settings.eol = EOL_CRLF;
  FailingSystem failing(operation, fail_at, code);
  FileOutcome outcome =
      format_file("a.prg", RunOptions{}, settings, *diagnostics, DirectoryLock{}, *screen);
  return {outcome, failing.fired()};
}

TEST(FormatFileFaults, WithoutAFaultTheSourceTakesItsFormattedText) {
  ScratchDirectory scratch;
  ASSERT_TRUE(scratch.entered());
  write_named_file("a.prg", SOURCE);
  FaultedRun run = format_with_fault(Operation::OPERATIONS, 1, EIO);
  EXPECT_FALSE(run.fired);
  EXPECT_EQ(run.outcome.failure, Failure::NONE);
  EXPECT_EQ(read_named_file("a.prg"), FORMATTED);
  EXPECT_FALSE(named_file_exists(TEMP_FILE_NAME));
}

TEST(FormatFileFaults, EveryFailedCallLeavesTheSourceWholeAndReportsItsError) {
  struct Case {
    const char* what;
    Operation operation;
    int fail_at;
    int code;
    const char* message;
    const char* temp_left;  // what "indent.xxx" holds afterwards; nullptr: it is gone
  };
  const Case cases[] = {
      {"making indent.xxx", Operation::OPEN, 1, EACCES, "Cannot open temp file !\n", nullptr},
      {"opening the source", Operation::OPEN, 2, ENOENT, "Cannot open file !\n", ""},
      {"giving indent.xxx the source's access", Operation::ACCESS, 1, EPERM,
       "Cannot open temp file !\n", nullptr},
      {"reading the source", Operation::READ, 1, EIO, "Cannot read file !\n", nullptr},
      {"writing indent.xxx", Operation::WRITE, 1, ENOSPC, "Cannot write temp file !\n", nullptr},
      {"syncing indent.xxx", Operation::SYNC, 1, EIO, "Cannot write temp file !\n", nullptr},
      {"looking at the source again", Operation::STATUS, 1, EIO, "Cannot replace file !\n",
       FORMATTED.c_str()},
      {"renaming over the source", Operation::RENAME, 1, EIO, "Cannot replace file !\n",
       FORMATTED.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    ASSERT_TRUE(scratch.entered());
    write_named_file("a.prg", SOURCE);
    FaultedRun run = format_with_fault(c.operation, c.fail_at, c.code);
    EXPECT_TRUE(run.fired) << "the planned call never came";
    EXPECT_STREQ(failure_row(run.outcome.failure).message, c.message);
    EXPECT_EQ(run.outcome.error.code, c.code);
    EXPECT_EQ(read_named_file("a.prg"), SOURCE);
    if (c.temp_left == nullptr) {
      EXPECT_FALSE(named_file_exists(TEMP_FILE_NAME));
    } else {
      EXPECT_EQ(read_named_file(TEMP_FILE_NAME), c.temp_left);
    }
  }
}

// The reads and writes of a large text, made by the reader and writer
// threads, fail as those of a small one do.
TEST(FormatFileFaults, FailedReadOrWriteOfALargeTextLeavesTheSourceWhole) {
  std::string formatted;
  const std::string source = large_source(formatted);
  struct Case {
    const char* what;
    Operation operation;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"the second read", Operation::READ, EIO, "Cannot read file !\n"},
      {"the second write", Operation::WRITE, ENOSPC, "Cannot write temp file !\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    ASSERT_TRUE(scratch.entered());
    write_named_file("a.prg", source);
    FaultedRun run = format_with_fault(c.operation, 2, c.code);
    EXPECT_TRUE(run.fired) << "the planned call never came";
    EXPECT_STREQ(failure_row(run.outcome.failure).message, c.message);
    EXPECT_EQ(run.outcome.error.code, c.code);
    EXPECT_EQ(read_named_file("a.prg"), source);
    EXPECT_FALSE(named_file_exists(TEMP_FILE_NAME));
  }
}

// Where the rename cannot cross file systems, the text is copied beside
// the source and that copy renamed over it: the source takes the new text
// and nothing is left beside it.
TEST(FormatFileFaults, RenameAcrossFileSystemsGoesThroughACopyBesideTheSource) {
  ScratchDirectory scratch;
  ASSERT_TRUE(scratch.entered());
  write_named_file("a.prg", SOURCE);
  FaultedRun run = format_with_fault(Operation::RENAME, 1, CROSS_DEVICE_ERROR);
  EXPECT_TRUE(run.fired);
  EXPECT_EQ(run.outcome.failure, Failure::NONE);
  EXPECT_EQ(read_named_file("a.prg"), FORMATTED);
  EXPECT_FALSE(named_file_exists(TEMP_FILE_NAME));
}

// A directory that cannot be synced after the rename is a note, not a
// failure: the new text is in place.
TEST(FormatFileFaults, UnsyncedDirectoryIsANoteAfterTheReplace) {
  ScratchDirectory scratch;
  ASSERT_TRUE(scratch.entered());
  write_named_file("a.prg", SOURCE);
  FaultedRun run = format_with_fault(Operation::SYNC, 2, EIO);
  EXPECT_TRUE(run.fired);
  EXPECT_EQ(run.outcome.failure, Failure::NONE);
  EXPECT_EQ(run.outcome.directory_sync_error.code, EIO);
  EXPECT_EQ(read_named_file("a.prg"), FORMATTED);
}

}  // namespace
}  // namespace marqueth
