/*
 * Checks each argument in a fixed window after the file name against a constant table, and sets
 * the field of the matching row in a RunOptions that starts zeroed.
 */
#include "app/options.h"

#include <cstring>

namespace marqueth {

namespace {

struct SwitchRow {
  const char* argument;
  // A pointer to member, so that one loop can set whichever field the row names.
  int RunOptions::*option;
};

// "-c" and "-C" are two switches; the others take either letter case.
constexpr SwitchRow SWITCH_TABLE[] = {
    {"-s", &RunOptions::echo_to_screen},    {"-S", &RunOptions::echo_to_screen},
    {"-l", &RunOptions::number_lines},      {"-L", &RunOptions::number_lines},
    {"-C", &RunOptions::to_upper},          {"-c", &RunOptions::to_lower},
    {"-b", &RunOptions::drop_blank_lines},  {"-B", &RunOptions::drop_blank_lines},
    {"+B", &RunOptions::add_block_spacing}, {"+b", &RunOptions::add_block_spacing},
};

}  // namespace

void apply_switch(const char* argument, RunOptions& options) {
  for (const SwitchRow& row : SWITCH_TABLE) {
    // A match only sets 1, so order and repeats do not matter, and "-C" with "-c" leaves both set.
    if (std::strcmp(argument, row.argument) == 0) options.*row.option = 1;
  }
}

RunOptions read_switches(int argument_count, const char* const* arguments) {
  RunOptions options{};
  for (int index = FIRST_SWITCH_ARGUMENT; index <= LAST_SWITCH_ARGUMENT && index < argument_count;
       ++index) {
    apply_switch(arguments[index], options);
  }
  return options;
}

}  // namespace marqueth
