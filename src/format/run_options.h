// RunOptions: the six on/off switches of a run, each 0 or 1 and all 0 unless
// the command line sets them. The formatter only reads them.
#pragma once

namespace marqueth {

struct RunOptions {
  int echo_to_screen;     // "-s": the formatted text is shown on the screen
  int number_lines;       // "-l": output line numbers on standard output
  int to_upper;           // "-C": letters to upper case
  int to_lower;           // "-c": letters to lower case
  int drop_blank_lines;   // "-b": blank input lines are left out
  int add_block_spacing;  // "+B": blank lines around blocks
};

}  // namespace marqueth
