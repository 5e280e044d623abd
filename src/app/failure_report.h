// A file's failure turned into its message. The classic run writes it to
// standard output as it always has: the message, then the error number
// with no line end after it. Runs whose standard output carries results
// (--check, --diff, the filter) write it to standard error instead, as one
// line that names the file: "NAME: message errno".
#pragma once

#include <cstdint>

#include "rewrite/file_outcome.h"
#include "textio/text_writer.h"

namespace marqueth {

void report_failure(const FileOutcome& outcome, TextWriter& screen);

void report_failure_of(const char* file_name, const FileOutcome& outcome, TextWriter& errors);

// For a text that cannot be formatted without loss, where its first lost
// byte is, on standard error: "NAME:LINE: what it is". Nothing otherwise.
void report_lost_byte(const char* file_name, const FileOutcome& outcome, TextWriter& errors);

// Notes for standard error that change nothing else: the text of
// `source_name` is in place but its directory was not synced (it may not
// survive a power cut); the run found no lock for the current directory.
void report_unsynced_directory(const char* source_name, const SystemError& error,
                               TextWriter& errors);
void report_unlocked(const SystemError& error, TextWriter& errors);

// Notes for standard error: the other names of `source_name` (hard links),
// `count` of them, keep its old text.
// Among several files, where the formatted text of `source_name` is kept:
// in `kept_name`, or, where `error` says it could not be given a name of its
// own, in "indent.xxx", and then no further file is formatted.
void report_kept_text(const char* source_name, const char* kept_name, const SystemError& error,
                      TextWriter& errors);
void report_other_names(const char* source_name, int64_t count, TextWriter& errors);

}  // namespace marqueth
