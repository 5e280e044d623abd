// The switch table: fills RunOptions from the switch arguments that follow
// the file name. Only arguments 2 to 6 are looked at; each is compared byte
// for byte with the table, a match sets its switch, and anything else
// (unknown switches, combined ones such as -sl) is ignored without a word.
#pragma once

#include "format/run_options.h"

namespace marqueth {

constexpr int FIRST_SWITCH_ARGUMENT = 2;
constexpr int LAST_SWITCH_ARGUMENT = 6;

RunOptions read_switches(int argument_count, const char* const* arguments);

// Sets the switch that `argument` names, if it names one.
void apply_switch(const char* argument, RunOptions& options);

}  // namespace marqueth
