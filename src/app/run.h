// run: the whole program. Reads the command line (command_line.h), then
// either shows the help or the version, or runs in one of three ways: in
// place (the directory lock, then format_file for each file, each failure
// on standard output in the tool's own words with its errno, as always),
// --check or --diff (check_file for each file; results on standard output,
// failures on standard error), or the filter for "-". The block problems of
// each file go to standard error. In the harbour dialect without
// "--indent=", each named file is formatted with the step its .editorconfig
// gives (standard input the step of the file that --assume-filename names,
// or the default). A failure leaves its source untouched and
// does not stop the other files. Returns the exit status: 0 when all went
// well, 1 when a file failed (or, with --check, would change), 2 for a
// wrong long option.
#pragma once

namespace marqueth {

int run(int argument_count, const char* const* arguments);

}  // namespace marqueth
