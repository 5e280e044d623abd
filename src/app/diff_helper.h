// The diff of --diff is printed by a helper program, marqueth-diff, that
// stands beside the marqueth binary (in the build directory and where both
// are installed). The diff library needs the C++ runtime library, which
// marqueth itself does without: loading it would double the start-up time
// of every run. The helper reads the two texts from inherited descriptors
// and writes the diff to standard output.
#pragma once

#include <time.h>

namespace marqueth {

constexpr const char* DIFF_HELPER_NAME = "marqueth-diff";

// Runs the helper on the texts of `from_fd` (last changed at `from_time`)
// and `to_fd` (the formatted text, made at `to_time`), both named `name` in
// the headers, and waits for it. Standard output must be flushed first.
struct DiffOutcome {
  bool helper_ran;  // false: the helper could not be found or started
  int error;        // errno of what failed, 0 when the diff was written
};

DiffOutcome show_diff(int from_fd, const timespec& from_time, int to_fd, const timespec& to_time,
                      const char* name);

}  // namespace marqueth
