// The long options ("--dialect=dbase|harbour", "--indent=N",
// "--flat-routines"). They may stand anywhere on the command line: every
// argument that begins with "--" is taken out before the file name and the
// switches are looked for, so those keep their places among the others.
// A long option with a value it cannot take is reported by its text; one
// this table does not know is passed over.
#pragma once

#include <cstdint>

#include "app/options.h"
#include "format/run_options.h"

namespace marqueth {

constexpr int64_t LARGEST_INDENT_STEP = 32;

struct LongOptions {
  int dialect;          // a Dialect
  int64_t indent_step;  // 0 where not given
  int flat_routines;
  const char* bad_option;  // the argument whose value is wrong, or null
};

// The arguments that are no long options, in order, as far as the file name
// and the switches reach: the program name, the file name and the
// arguments up to LAST_SWITCH_ARGUMENT.
struct OtherArguments {
  const char* arguments[LAST_SWITCH_ARGUMENT + 1];
  int count;
};

// Reads the long options of arguments[1, count) and keeps the others.
LongOptions read_long_options(int argument_count, const char* const* arguments,
                              OtherArguments& others);

// Copies the long options' settings into the switches' record.
void apply_long_options(const LongOptions& long_options, RunOptions& options);

}  // namespace marqueth
