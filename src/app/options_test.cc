/*
 * Checks read_switches through whole argument lists, flattening the resulting options into an
 * array so that one comparison also catches a switch set by mistake. The cases cover the spellings
 * in the table, the window of positions examined and the limit given by the argument count.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace marqueth {
namespace {

// The six switches in the order s, l, C, c, b, +B.
using Switches = std::array<int, 6>;

Switches as_array(const RunOptions& options) {
  return {options.echo_to_screen, options.number_lines,     options.to_upper,
          options.to_lower,       options.drop_blank_lines, options.add_block_spacing};
}

Switches read_after_file_name(const std::vector<const char*>& typed) {
  // Two leading arguments put the first typed switch at index 2, where reading starts.
  std::vector<const char*> arguments = {"marqueth", "prog.prg"};
  arguments.insert(arguments.end(), typed.begin(), typed.end());
  return as_array(read_switches(static_cast<int>(arguments.size()), arguments.data()));
}

struct SwitchCase {
  std::vector<const char*> typed;
  Switches expected;
};

TEST(ReadSwitches, EachArgumentIsComparedWithTheTable) {
  const SwitchCase cases[] = {
      {{}, {0, 0, 0, 0, 0, 0}},
      {{"-s"}, {1, 0, 0, 0, 0, 0}},
      {{"-S"}, {1, 0, 0, 0, 0, 0}},
      {{"-l"}, {0, 1, 0, 0, 0, 0}},
      {{"-L"}, {0, 1, 0, 0, 0, 0}},
      {{"-C"}, {0, 0, 1, 0, 0, 0}},
      {{"-c"}, {0, 0, 0, 1, 0, 0}},
      {{"-b"}, {0, 0, 0, 0, 1, 0}},
      {{"-B"}, {0, 0, 0, 0, 1, 0}},
      {{"+B"}, {0, 0, 0, 0, 0, 1}},
      {{"+b"}, {0, 0, 0, 0, 0, 1}},
      {{"-C", "-c"}, {0, 0, 1, 1, 0, 0}},
      {{"+B", "-c", "-S"}, {1, 0, 0, 1, 0, 1}},  // any order
      {{"-S", "-S"}, {1, 0, 0, 0, 0, 0}},
      {{"-sl"}, {0, 0, 0, 0, 0, 0}},  // each switch is an argument of its own
      {{"-x", "s", "--s", "-s ", "/s", "+s", "-"}, {0, 0, 0, 0, 0, 0}},
  };
  for (const SwitchCase& c : cases) {
    // The switches are joined only to show in the failure message which case failed.
    std::string typed;
    for (const char* argument : c.typed) typed += std::string(argument) + " ";
    EXPECT_EQ(read_after_file_name(c.typed), c.expected) << "switches: " << typed;
  }
}

TEST(ReadSwitches, OnlyArgumentsTwoToSixAreExamined) {
  // The five "-x" fill indexes 2 to 6, so "-s" at 7 and "-l" at 8 are left out.
  EXPECT_EQ(read_after_file_name({"-x", "-x", "-x", "-x", "-x", "-s", "-l"}),
            (Switches{0, 0, 0, 0, 0, 0}));
  // "+B" at index 6 still counts, but "-c" at 7 does not, hence the single 0 for to_lower.
  EXPECT_EQ(read_after_file_name({"-s", "-l", "-C", "-b", "+B", "-c", "-x"}),
            (Switches{1, 1, 1, 0, 1, 1}));
}

TEST(ReadSwitches, ArgumentsBeyondTheCountAreNotRead) {
  const char* arguments[] = {"marqueth", "prog.prg", "-s", "-l"};
  // The count of 3 ends the list after "-s", although "-l" follows in the array.
  EXPECT_EQ(as_array(read_switches(3, arguments)), (Switches{1, 0, 0, 0, 0, 0}));
  // With a count of 1 the loop never starts, and the options stay zero.
  EXPECT_EQ(as_array(read_switches(1, arguments)), (Switches{0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace marqueth
