// RunOptions: the six on/off switches of a run, each 0 or 1 and all 0 unless
// the command line sets them, and the settings of the long options, whose
// zero values are the defaults (the dbase dialect). The formatter only
// reads them.
#pragma once

#include <cstdint>

#include "format/house_style.h"

namespace marqueth {

struct LineRanges;  // src/app/line_ranges.h

enum Dialect : int {
  DIALECT_DBASE,    // the block commands of dBase, as the tool always knew them
  DIALECT_HARBOUR,  // Clipper 5, Harbour and xHarbour
};

// The widest step the harbour dialect takes, from "--indent=" or an
// .editorconfig: wider ones would be typing errors more often than choices.
constexpr int64_t LARGEST_INDENT_STEP = 32;

struct RunOptions {
  int echo_to_screen;     // "-s": the formatted text is shown on the screen
  int number_lines;       // "-l": output line numbers on standard output
  int to_upper;           // "-C": letters to upper case
  int to_lower;           // "-c": letters to lower case
  int drop_blank_lines;   // "-b": blank input lines are left out
  int add_block_spacing;  // "+B": blank lines around blocks
  int dialect;            // a Dialect ("--dialect=")
  // The harbour dialect's house style as the long options state it
  // ("--indent=", "--flat-routines" ...): unset where they say nothing.
  HouseStyle style;
  // "--lines=": the only lines whose text changes (the run control's
  // concern: the formatter formats every line); nullptr for all of them.
  const LineRanges* line_ranges;
};

}  // namespace marqueth
