/*
 * Runs read_command_line on argument lists written out in the tests and compares the record it
 * fills with what is expected. Cases go through read(), which puts a program name in front and
 * keeps the argument array beside the result; files_of() and switches_of() turn parts of the
 * record into plain strings that are easy to compare. The first test covers files and switches,
 * the next three the values that long options set and the defaults without them, the last one the
 * errors and the argument they name. Each read() starts from a fresh CommandLine, so no case
 * depends on another.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marqueth {
namespace {

// The files point into the arguments, which the record keeps (a moved
// vector keeps its elements where they are).
struct Read {
  // Must live as long as command_line is used. Moving a Read is harmless, but a copy's file list
  // would still point into the array of the Read it was copied from.
  std::vector<const char*> arguments;
  CommandLineResult result;
  CommandLine command_line;
};

Read read(const std::vector<const char*>& typed) {
  Read out;
  // Takes the place of argv[0], so {"a.prg", "-C"} is passed on with a count of 3.
  out.arguments = {"marqueth"};
  out.arguments.insert(out.arguments.end(), typed.begin(), typed.end());
  // Nothing may be added to the arguments after this call: growth could move the array that the
  // file list reads.
  out.result = read_command_line(static_cast<int>(out.arguments.size()), out.arguments.data(),
                                 out.command_line);
  return out;
}

// Copies the names into strings, so that the tests compare text and not addresses. The loop ends
// when the two indexes are equal, so a list without files must start exactly at the argument
// count.
std::vector<std::string> files_of(const CommandLine& command_line) {
  std::vector<std::string> files;
  for (const char* file : command_line.files) files.push_back(file);
  return files;
}

// Which arguments are files and which switches take effect: the switches
// are shown as the letters of the set ones, in the order s l C c b +B.
std::string switches_of(const CommandLine& command_line) {
  // The order is fixed here and not taken from the command line: "+B" typed before "-C" still
  // gives "C+B". A switch that matches no row, such as "-x", leaves no trace.
  const RunOptions& o = command_line.options;
  std::string set;
  if (o.echo_to_screen) set += "s";
  if (o.number_lines) set += "l";
  if (o.to_upper) set += "C";
  if (o.to_lower) set += "c";
  if (o.drop_blank_lines) set += "b";
  if (o.add_block_spacing) set += "+B";
  return set;
}

TEST(CommandLine, FilesAndSwitchesFollowTheClassicFormAndItsExtension) {
  struct Case {
    const char* what;
    std::vector<const char*> typed;
    std::vector<std::string> files;
    std::string switches;
  };
  // Places are counted after the long options are taken out. In the fifth and sixth switch cases
  // each "-x" uses up a place although it matches nothing: after four of them "+B" is the fifth
  // and counts, after five it is the sixth and is dropped. Where "+B" is the file name, the five
  // "-x" are arguments 2 to 6 and "-C" is the seventh. Where "-C" is the file name, "a.prg" and
  // "b.prg" fill places 2 and 3 without effect, and "-b" at place 4 still counts.
  const Case cases[] = {
      {"nothing", {}, {}, ""},
      {"one file", {"a.prg"}, {"a.prg"}, ""},
      {"one file and switches", {"a.prg", "-C", "+B", "-x"}, {"a.prg"}, "C+B"},
      {"switch before the file name is the file name", {"-C", "a.prg", "b.prg", "-b"}, {"-C"}, "b"},
      {"first file looking like a switch: only arguments 2 to 6 are switches",
       {"+B", "-x", "-x", "-x", "-x", "-x", "-C"},
       {"+B"},
       ""},
      {"several files share the switches",
       {"a.prg", "-C", "b.prg", "c.prg"},
       {"a.prg", "b.prg", "c.prg"},
       "C"},
      {"switches after many files",
       {"a", "b", "c", "d", "e", "f", "g", "-c"},
       {"a", "b", "c", "d", "e", "f", "g"},
       "c"},
      {"the sixth switch argument is ignored",
       {"a.prg", "-x", "-x", "-x", "-x", "-x", "+B"},
       {"a.prg"},
       ""},
      {"the fifth switch argument counts",
       {"a.prg", "-x", "-x", "-x", "-x", "+B"},
       {"a.prg"},
       "+B"},
      {"standard input takes switches", {"-", "-C"}, {"-"}, "C"},
      {"standard input takes no further file", {"-", "a.prg"}, {"-"}, ""},
      {"a lone dash after a file is a switch argument",
       {"a.prg", "-", "b.prg"},
       {"a.prg", "b.prg"},
       ""},
      {"long options do not take switch positions",
       {"a.prg", "--quiet", "-x", "-x", "-x", "-x", "--check", "+B"},
       {"a.prg"},
       "+B"},
      {"a long option first: the file name is the next argument",
       {"--diff", "a.prg", "-l"},
       {"a.prg"},
       "l"},
  };
  for (const Case& c : cases) {
    // The checks below fail on the same lines for every case; the trace tells which case it was.
    SCOPED_TRACE(c.what);
    Read got = read(c.typed);
    EXPECT_EQ(got.result.error, COMMAND_LINE_OK);
    EXPECT_EQ(files_of(got.command_line), c.files);
    EXPECT_EQ(switches_of(got.command_line), c.switches);
  }
}

TEST(CommandLine, LongOptionsSetTheirSettings) {
  Read got = read({"--check", "a.prg", "--diff", "--quiet", "--eol=lf"});
  // Stops the test here on an error, since the record is then unusable and the checks below would
  // mean nothing.
  ASSERT_EQ(got.result.error, COMMAND_LINE_OK);
  EXPECT_TRUE(got.command_line.check);
  EXPECT_TRUE(got.command_line.diff);
  EXPECT_TRUE(got.command_line.settings.quiet);
  EXPECT_FALSE(got.command_line.help);
  EXPECT_EQ(got.command_line.settings.eol, EOL_LF);
  EXPECT_EQ(read({"a.prg"}).command_line.settings.eol, EOL_UNSET);  // each file decides
  // Asking for "keep" is a setting of its own, distinct from giving no --eol. No file name is
  // needed for the reading to succeed.
  EXPECT_EQ(read({"--eol=keep"}).command_line.settings.eol, EOL_KEEP);
  // When an option is repeated, the last one wins.
  EXPECT_EQ(read({"--eol=lf", "--eol=crlf"}).command_line.settings.eol, EOL_CRLF);
  EXPECT_TRUE(read({"--help"}).command_line.help);
  EXPECT_TRUE(read({"--version"}).command_line.version);
  Read shown = read({"--show-style", "a.prg"});
  EXPECT_TRUE(shown.command_line.show_style);
  EXPECT_FALSE(shown.command_line.show_style_as_editorconfig);
  // The value is optional for this option: the bare form sets show_style alone, this one sets both
  // flags.
  Read keys = read({"--show-style=editorconfig", "a.prg"});
  ASSERT_EQ(keys.result.error, COMMAND_LINE_OK);
  EXPECT_TRUE(keys.command_line.show_style);
  EXPECT_TRUE(keys.command_line.show_style_as_editorconfig);
}

TEST(CommandLine, DialectOptionsSetTheFormattersSettings) {
  // The long options stand between the switches on purpose: once they are out, "a.prg", "-C" and
  // "+B" remain.
  Read got = read({"--dialect=harbour", "a.prg", "-C", "--indent=4", "+B", "--flat-routines"});
  ASSERT_EQ(got.result.error, COMMAND_LINE_OK);
  EXPECT_EQ(got.command_line.options.dialect, DIALECT_HARBOUR);
  EXPECT_EQ(got.command_line.options.style.step, 4);
  EXPECT_EQ(got.command_line.options.style.routine_bodies, BODIES_FLAT);
  EXPECT_EQ(files_of(got.command_line), std::vector<std::string>{"a.prg"});
  EXPECT_EQ(switches_of(got.command_line), "C+B");
  Read plain = read({"a.prg"});
  EXPECT_EQ(plain.command_line.options.dialect, DIALECT_DBASE);
  // 0 means that no step was stated. It cannot be mistaken for a typed value, because --indent=0
  // is refused.
  EXPECT_EQ(plain.command_line.options.style.step, 0);
  EXPECT_EQ(plain.command_line.options.style.routine_bodies, BODIES_UNSET);
  EXPECT_EQ(read({"--dialect=harbour", "--dialect=dbase"}).command_line.options.dialect,
            DIALECT_DBASE);
  // Both ends of the accepted range, 1 and 32; the last test has 0 and 33 refused.
  EXPECT_EQ(read({"--indent=1"}).command_line.options.style.step, 1);
  EXPECT_EQ(read({"--indent=32"}).command_line.options.style.step, 32);
  EXPECT_EQ(plain.command_line.options.style.indent_style, INDENT_STYLE_UNSET);
  EXPECT_EQ(plain.command_line.options.style.tab_width, 0);
  Read tabs = read({"a.prg", "--indent-style=tab", "--tab-width=4"});
  ASSERT_EQ(tabs.result.error, COMMAND_LINE_OK);
  EXPECT_EQ(tabs.command_line.options.style.indent_style, INDENT_WITH_TABS);
  EXPECT_EQ(tabs.command_line.options.style.tab_width, 4);
  EXPECT_EQ(read({"--indent-style=space"}).command_line.options.style.indent_style,
            INDENT_WITH_SPACES);
  EXPECT_EQ(read({"--tab-width=1"}).command_line.options.style.tab_width, 1);
  EXPECT_EQ(read({"--tab-width=32"}).command_line.options.style.tab_width, 32);
}

// The aspects that take a number of columns or a word for one step (or
// none), and the lines' columns.
TEST(CommandLine, OffsetOptionsSetTheirAspects) {
  struct Case {
    const char* typed;
    // A pointer to the member that the option should set, so that one loop can check different
    // aspects; it fits int64_t fields only.
    int64_t HouseStyle::*field;
    int64_t value;
  };
  // Words and column counts end up in the same field, so the STATED_ constants can be told from a
  // typed width only while they stay outside 1 to 32, and from an unstated aspect only while they
  // are not 0.
  const Case cases[] = {
      {"--body-offset=4", &HouseStyle::body_offset, 4},
      {"--body-offset=step", &HouseStyle::body_offset, STATED_ONE_STEP},
      {"--for-offset=1", &HouseStyle::for_offset, 1},
      {"--for-offset=32", &HouseStyle::for_offset, 32},
      {"--for-offset=step", &HouseStyle::for_offset, STATED_ONE_STEP},
      {"--case-offset=5", &HouseStyle::branch_offset, 5},
      {"--case-offset=step", &HouseStyle::branch_offset, STATED_ONE_STEP},
      {"--minority-step=3", &HouseStyle::minority_step, 3},
      {"--minority-step=none", &HouseStyle::minority_step, STATED_NO_STEP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Read got = read({"a.prg", c.typed});
    ASSERT_EQ(got.result.error, COMMAND_LINE_OK);
    // The member access in c.field binds tighter than ".*", so no parentheses are needed.
    EXPECT_EQ(got.command_line.options.style.*c.field, c.value);
  }
  Read plain = read({"a.prg"});
  EXPECT_EQ(plain.command_line.options.style.for_offset, 0);
  EXPECT_EQ(plain.command_line.options.style.minority_step, 0);
  EXPECT_EQ(plain.command_line.options.style.line_columns, LINE_COLUMNS_UNSET);
  EXPECT_EQ(read({"--line-columns=keep"}).command_line.options.style.line_columns,
            LINE_COLUMNS_KEPT);
  EXPECT_EQ(read({"--line-columns=place"}).command_line.options.style.line_columns,
            LINE_COLUMNS_PLACED);
}

TEST(CommandLine, BadLongOptionsAreNamed) {
  struct Case {
    std::vector<const char*> typed;
    CommandLineError error;
    std::string argument;
  };
  // Names and values must match exactly: neither another case ("--Check") nor a shortened name
  // ("--che") will do, and "--" alone is an unknown option, not the end of the options. An earlier
  // --help does not hide a later error. The twenty nines exceed 64 bits and must be refused, not
  // wrapped into the range. Words belong to their own option: "none" is refused by --body-offset,
  // "step" by --minority-step.
  const Case cases[] = {
      {{"a.prg", "--frobnicate"}, UNKNOWN_OPTION, "--frobnicate"},
      {{"--", "a.prg"}, UNKNOWN_OPTION, "--"},
      {{"--Check", "a.prg"}, UNKNOWN_OPTION, "--Check"},
      {{"--che", "a.prg"}, UNKNOWN_OPTION, "--che"},
      {{"a.prg", "--eol"}, BAD_VALUE, "--eol"},
      {{"a.prg", "--eol="}, BAD_VALUE, "--eol="},
      {{"a.prg", "--eol=CRLF"}, BAD_VALUE, "--eol=CRLF"},
      {{"a.prg", "--quiet=1"}, BAD_VALUE, "--quiet=1"},
      {{"--help", "--nope"}, UNKNOWN_OPTION, "--nope"},
      {{"a.prg", "--dialect=clipper"}, BAD_VALUE, "--dialect=clipper"},
      {{"a.prg", "--dialect=Harbour"}, BAD_VALUE, "--dialect=Harbour"},
      {{"a.prg", "--dialect"}, BAD_VALUE, "--dialect"},
      {{"a.prg", "--indent=0"}, BAD_VALUE, "--indent=0"},
      {{"a.prg", "--indent=33"}, BAD_VALUE, "--indent=33"},
      {{"a.prg", "--indent=99999999999999999999"}, BAD_VALUE, "--indent=99999999999999999999"},
      {{"a.prg", "--indent=-1"}, BAD_VALUE, "--indent=-1"},
      {{"a.prg", "--indent=2x"}, BAD_VALUE, "--indent=2x"},
      {{"a.prg", "--indent="}, BAD_VALUE, "--indent="},
      {{"a.prg", "--flat-routines=yes"}, BAD_VALUE, "--flat-routines=yes"},
      {{"a.prg", "--indent-style=tabs"}, BAD_VALUE, "--indent-style=tabs"},
      {{"a.prg", "--indent-style=Tab"}, BAD_VALUE, "--indent-style=Tab"},
      {{"a.prg", "--indent-style"}, BAD_VALUE, "--indent-style"},
      {{"a.prg", "--tab-width=0"}, BAD_VALUE, "--tab-width=0"},
      {{"a.prg", "--tab-width=33"}, BAD_VALUE, "--tab-width=33"},
      {{"a.prg", "--tab-width="}, BAD_VALUE, "--tab-width="},
      {{"a.prg", "--line-columns=kept"}, BAD_VALUE, "--line-columns=kept"},
      {{"a.prg", "--line-columns"}, BAD_VALUE, "--line-columns"},
      {{"a.prg", "--body-offset=0"}, BAD_VALUE, "--body-offset=0"},
      {{"a.prg", "--body-offset=none"}, BAD_VALUE, "--body-offset=none"},
      {{"a.prg", "--for-offset=33"}, BAD_VALUE, "--for-offset=33"},
      {{"a.prg", "--for-offset=Step"}, BAD_VALUE, "--for-offset=Step"},
      {{"a.prg", "--for-offset="}, BAD_VALUE, "--for-offset="},
      {{"a.prg", "--case-offset=-5"}, BAD_VALUE, "--case-offset=-5"},
      {{"a.prg", "--case-offset"}, BAD_VALUE, "--case-offset"},
      {{"a.prg", "--minority-step=step"}, BAD_VALUE, "--minority-step=step"},
      {{"a.prg", "--minority-step=0"}, BAD_VALUE, "--minority-step=0"},
      {{"a.prg", "--minority-step=3x"}, BAD_VALUE, "--minority-step=3x"},
      {{"a.prg", "--show-style="}, BAD_VALUE, "--show-style="},
      {{"a.prg", "--show-style=options"}, BAD_VALUE, "--show-style=options"},
      {{"a.prg", "--show-style=EditorConfig"}, BAD_VALUE, "--show-style=EditorConfig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    Read got = read(c.typed);
    EXPECT_EQ(got.result.error, c.error);
    // Has to stop the test on null, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(got.result.argument, nullptr);
    // The whole argument is expected, value included, not just the option's name.
    EXPECT_EQ(std::string(got.result.argument), c.argument);
  }
}

}  // namespace
}  // namespace marqueth
