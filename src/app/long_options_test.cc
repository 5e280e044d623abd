/*
 * Checks how a command line is split into long options and other arguments. Each test passes its
 * arguments to a helper that puts a program name in front, runs read_long_options and copies the
 * remaining arguments into strings for comparison.
 */
#include "app/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marqueth {
namespace {

// `options.bad_option` points at the typed literal itself, so it remains valid after the helper's
// vector of pointers is gone.
struct Read {
  LongOptions options;
  std::vector<std::string> others;
};

Read read(const std::vector<const char*>& typed) {
  // Index 0 is never taken for a long option, so the typed arguments have to start at 1.
  std::vector<const char*> arguments = {"marqueth"};
  arguments.insert(arguments.end(), typed.begin(), typed.end());
  OtherArguments others;
  Read result;
  result.options = read_long_options(static_cast<int>(arguments.size()), arguments.data(), others);
  for (int i = 0; i < others.count; ++i) result.others.push_back(others.arguments[i]);
  return result;
}

TEST(LongOptions, StandAnywhereAndLeaveTheOtherArgumentsInTheirOrder) {
  Read result =
      read({"--dialect=harbour", "prog.prg", "-C", "--indent=4", "+B", "--flat-routines"});
  EXPECT_EQ(result.options.dialect, DIALECT_HARBOUR);
  EXPECT_EQ(result.options.indent_step, 4);
  EXPECT_EQ(result.options.flat_routines, 1);
  EXPECT_EQ(result.options.bad_option, nullptr);
  EXPECT_EQ(result.others, (std::vector<std::string>{"marqueth", "prog.prg", "-C", "+B"}));
}

TEST(LongOptions, NoneGivenMeansTheDbaseDialectAndTheDefaultStep) {
  Read result = read({"prog.prg", "-s"});
  EXPECT_EQ(result.options.dialect, DIALECT_DBASE);
  EXPECT_EQ(result.options.indent_step, 0);
  EXPECT_EQ(result.options.flat_routines, 0);
  // Where an option is repeated, the later one wins.
  EXPECT_EQ(read({"--dialect=harbour", "--dialect=dbase", "a"}).options.dialect, DIALECT_DBASE);
}

TEST(LongOptions, AValueTheOptionCannotTakeIsNamed) {
  // Covers an unknown word, empty values, both sides of the range 1 to 32, a trailing letter and a
  // sign.
  const char* bad[] = {"--dialect=clipper", "--dialect=", "--indent=0", "--indent=33",
                       "--indent=2x",       "--indent=",  "--indent=-1"};
  for (const char* option : bad) {
    EXPECT_STREQ(read({"prog.prg", option}).options.bad_option, option) << option;
  }
  // The two ends of the range are accepted; the result shows the second, as it overwrites the
  // first.
  EXPECT_EQ(read({"--indent=1", "--indent=32"}).options.indent_step, 32);
}

TEST(LongOptions, OnlyTheArgumentsUpToTheSixthOtherOneAreKept) {
  // Nine arguments are typed, two of them long options. With the program name, eight others remain
  // for seven places, so "6" is dropped. "--flat-routines" takes up no place and is still read.
  Read result = read({"a", "--indent=2", "1", "2", "3", "4", "--flat-routines", "5", "6"});
  EXPECT_EQ(result.others, (std::vector<std::string>{"marqueth", "a", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(result.options.flat_routines, 1);
}

TEST(LongOptions, OtherLongOptionsAreTakenOutAndPassedOver) {
  Read result = read({"--later", "prog.prg"});
  EXPECT_EQ(result.options.bad_option, nullptr);
  EXPECT_EQ(result.others, (std::vector<std::string>{"marqueth", "prog.prg"}));
}

}  // namespace
}  // namespace marqueth
