/*
 * Splits the command line into long options and the remaining arguments, then copies the options
 * into the run's record. Reading keeps pointers into the caller's argument strings and copies no
 * text, so those strings must outlive the results.
 */
#include "app/long_options.h"

#include <cstring>

namespace marqueth {

namespace {

bool is_long_option(const char* argument) { return std::strncmp(argument, "--", 2) == 0; }

// The value after `name` in the argument, or null where it is not that option.
const char* value_of(const char* argument, const char* name) {
  size_t length = std::strlen(name);
  // "--indent=4" with the name "--indent=" gives "4". An empty value gives a pointer to the
  // terminator, not null, so it still counts as that option.
  return std::strncmp(argument, name, length) == 0 ? argument + length : nullptr;
}

// A step of 1 to LARGEST_INDENT_STEP columns in plain decimal, or 0.
int64_t read_step(const char* text) {
  int64_t step = 0;
  if (*text == 0) return 0;
  for (; *text != 0; ++text) {
    if (*text < '0' || *text > '9') return 0;
    step = step * 10 + (*text - '0');
    // Checked after each digit, so a long run of digits stops before it can overflow: "33" fails
    // at its second digit.
    if (step > LARGEST_INDENT_STEP) return 0;
  }
  return step;
}

void read_one(const char* argument, LongOptions& options) {
  if (const char* dialect = value_of(argument, "--dialect=")) {
    if (std::strcmp(dialect, "dbase") == 0) {
      options.dialect = DIALECT_DBASE;
    } else if (std::strcmp(dialect, "harbour") == 0) {
      options.dialect = DIALECT_HARBOUR;
    } else {
      options.bad_option = argument;
    }
  } else if (const char* step = value_of(argument, "--indent=")) {
    options.indent_step = read_step(step);
    if (options.indent_step == 0) options.bad_option = argument;
  } else if (std::strcmp(argument, "--flat-routines") == 0) {
    options.flat_routines = 1;
  }
}

}  // namespace

LongOptions read_long_options(int argument_count, const char* const* arguments,
                              OtherArguments& others) {
  LongOptions options{};
  others.count = 0;
  for (int index = 0; index < argument_count; ++index) {
    if (index == 0 || !is_long_option(arguments[index])) {
      // Arguments beyond the array's room are dropped without a report.
      if (others.count <= LAST_SWITCH_ARGUMENT) others.arguments[others.count++] = arguments[index];
    } else if (options.bad_option == nullptr) {
      read_one(arguments[index], options);
    }
  }
  return options;
}

void apply_long_options(const LongOptions& long_options, RunOptions& options) {
  options.dialect = long_options.dialect;
  options.indent_step = long_options.indent_step;
  options.flat_routines = long_options.flat_routines;
}

}  // namespace marqueth
