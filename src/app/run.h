// run: the whole program. Checks the command line, creates "indent.xxx" in
// the current directory, opens the source, reads the switches, shows the
// start, formats every line into "indent.xxx", shows the summary and puts
// the formatted text in the source's place. Every failure is reported on
// standard output in the tool's own words with its errno, and leaves the
// source untouched. Returns the exit status: 0 on success, 1 on failure.
#pragma once

namespace marqueth {

int run(int argument_count, const char* const* arguments);

}  // namespace marqueth
