// Notes on standard error about a command line that does not do what it
// may seem to: they change nothing else (standard output, the files, the
// exit status stay as without them).
//
// - A file name after "-", which reads standard input only, is ignored.
// - An option of the harbour dialect alone, in the dBase dialect, has no
//   effect.
// - Under --lines, the switches that add, drop or show lines (-b, +B, -s,
//   -l) have no effect.
// - A first argument that looks like an option ("-h", "-C") is a file name,
//   as it always was; where no such file exists, a note points to --help.
#pragma once

#include "app/command_line.h"
#include "rewrite/file_outcome.h"
#include "textio/text_writer.h"

namespace marqueth {

// The notes that the command line alone gives, before the run.
void show_command_line_notes(const CommandLine& command_line, TextWriter& errors);

// After `file_name`, the first argument, ended with `outcome`.
void note_option_taken_as_file(const char* file_name, const FileOutcome& outcome,
                               TextWriter& errors);

}  // namespace marqueth
