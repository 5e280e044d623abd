// The exit status of a run. The classic form (files and their switches, no
// long option) keeps its own: 0 done, 1 a failure left a file as it was.
// Every other run (any long option, or "-") tells more, so that a script or
// CI can see why it failed; where several files end differently, the
// highest status stands.
#pragma once

namespace marqueth {

constexpr int EXIT_OK = 0;
// The classic form: a failure left the file as it was. --check: a file
// would change.
constexpr int EXIT_FAILED = 1;
// A long option was unknown or had a wrong value, or no file was named:
// nothing was touched.
constexpr int EXIT_BAD_OPTION = 2;
// A file's blocks do not match (its block errors are on standard error);
// it was formatted, or checked, all the same.
constexpr int EXIT_BLOCK_ERRORS = 3;
// A file could not be formatted or checked: it could not be opened or
// read, holds bytes its reading would lose, or its result could not be
// written or put in its place. The file is as it was.
constexpr int EXIT_NOT_FORMATTED = 4;

// Where several apply, the one a reader needs to know first.
inline int worse_status(int status, int other) { return other > status ? other : status; }

}  // namespace marqueth
