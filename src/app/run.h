// run: the whole program. Checks the command line, takes the directory
// lock, formats the named file in place (format_file) and reports how that
// ended. Every failure is reported on standard output in the tool's own
// words with its errno, and leaves the source untouched. Returns the exit
// status: 0 on success, 1 on failure.
#pragma once

namespace marqueth {

int run(int argument_count, const char* const* arguments);

}  // namespace marqueth
