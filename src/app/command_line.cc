/*
 * Turns the program's arguments into a CommandLine in two passes. The first pass takes the
 * arguments that start with two dashes and looks each up in one table, whose rows pair a name with
 * the function that checks and stores the value. The second pass reads the rest as file names and
 * one-sign switches, and runs only when every long option was accepted. The setters share one
 * signature and answer false for a value they refuse, which ends the reading with that argument as
 * the culprit. The file list keeps no names of its own making: it steps through the same arguments
 * with the same test that the switch pass uses to leave files out.
 */
#include "app/command_line.h"

#include <cstring>

#include "app/options.h"
#include "app/style_options.h"

namespace marqueth {

namespace {

// Both end positions hold a switch, hence the + 1.
constexpr int MAX_SWITCH_ARGUMENTS = LAST_SWITCH_ARGUMENT - FIRST_SWITCH_ARGUMENT + 1;

// The setters without a value get a null pointer and must not read it. Each returns the result of
// its assignment, which is true, so these options cannot be refused.
bool set_check(const char*, CommandLine& command_line) { return command_line.check = true; }
bool set_diff(const char*, CommandLine& command_line) { return command_line.diff = true; }
bool set_quiet(const char*, CommandLine& command_line) {
  return command_line.settings.quiet = true;
}
bool set_help(const char*, CommandLine& command_line) { return command_line.help = true; }
bool set_version(const char*, CommandLine& command_line) { return command_line.version = true; }

// The values of an option that takes one of a few words.
struct NamedValue {
  const char* name;
  // A plain int, so that one lookup serves the values of several enumerations.
  int value;
};
constexpr NamedValue EOL_VALUES[] = {{"crlf", EOL_CRLF}, {"lf", EOL_LF}, {"keep", EOL_KEEP}};
constexpr NamedValue DIALECT_VALUES[] = {{"dbase", DIALECT_DBASE}, {"harbour", DIALECT_HARBOUR}};
constexpr NamedValue INDENT_STYLE_VALUES[] = {{"tab", INDENT_WITH_TABS},
                                              {"space", INDENT_WITH_SPACES}};

// Sets `value` to the one that `text` names; false where it names none.
template <size_t N>
bool read_named(const char* text, const NamedValue (&values)[N], int& value) {
  // The match is exact, letter case included, and `value` keeps its old content when no name fits.
  for (const NamedValue& named : values) {
    if (std::strcmp(text, named.name) == 0) {
      value = named.value;
      return true;
    }
  }
  return false;
}

bool set_eol(const char* value, CommandLine& command_line) {
  // read_named writes through an int reference, which cannot bind to an EolChoice, so the value
  // passes through a local and is cast only once it is known to be good.
  int eol = 0;
  if (!read_named(value, EOL_VALUES, eol)) return false;
  command_line.settings.eol = static_cast<EolChoice>(eol);
  return true;
}

bool set_dialect(const char* value, CommandLine& command_line) {
  return read_named(value, DIALECT_VALUES, command_line.options.dialect);
}

// A width of 1 to LARGEST_INDENT_STEP columns, in plain decimal digits.
bool read_width(const char* value, int64_t& width) {
  int64_t columns = 0;
  // Without this test an empty value, as in "--indent=", would reach the end as 0 columns instead
  // of being refused as no number.
  if (*value == 0) return false;
  for (; *value != 0; ++value) {
    if (*value < '0' || *value > '9') return false;
    columns = columns * 10 + (*value - '0');
    // Tested after every digit, so a long row of digits is refused before `columns` can overflow.
    // Leading zeros do no harm: "008" runs through 0, 0 and 8.
    if (columns > LARGEST_INDENT_STEP) return false;
  }
  // A width of 0 is stored and then refused, so the settings are not to be used after a failure.
  width = columns;
  return columns > 0;
}

bool set_indent(const char* value, CommandLine& command_line) {
  return read_width(value, command_line.options.style.step);
}

bool set_indent_style(const char* value, CommandLine& command_line) {
  return read_named(value, INDENT_STYLE_VALUES, command_line.options.style.indent_style);
}

bool set_tab_width(const char* value, CommandLine& command_line) {
  return read_width(value, command_line.options.style.tab_width);
}

bool set_lines(const char* value, CommandLine& command_line) {
  LineRange range{};
  // A range is added only once it has been read whole; the option is refused if either the reading
  // or the adding fails.
  if (!read_line_range(value, range)) return false;
  return add_line_range(command_line.lines, range);
}

bool set_flat_routines(const char*, CommandLine& command_line) {
  // Writes the same field as set_indent_routines, so the later of the two options on the command
  // line wins.
  command_line.options.style.routine_bodies = BODIES_FLAT;
  return true;
}

bool set_indent_routines(const char*, CommandLine& command_line) {
  command_line.options.style.routine_bodies = BODIES_INDENTED;
  return true;
}

// The table calls every setter with just a value and the command line, so the index of the aspect
// has to be fixed at compile time. Each index makes a separate function that fits the table.
template <size_t ASPECT>
bool set_aspect(const char* value, CommandLine& command_line) {
  return set_style_aspect(STYLE_ASPECTS[ASPECT], value, command_line.options.style);
}

template <size_t OFFSET>
bool set_offset(const char* value, CommandLine& command_line) {
  return set_style_offset(STYLE_OFFSETS[OFFSET], value, command_line.options.style);
}

// The pairs of each list add up; "none" states that there are none, and
// goes with no list.
bool set_command_blocks(const char* value, CommandLine& command_line) {
  HouseStyle& style = command_line.options.style;
  // Two fields hold three states: commands_set 0 is nothing said yet, commands_set 1 with a count
  // of 0 is "none", and a count above 0 is a list. "none" may be repeated, but is refused after a
  // list.
  if (is_no_command_blocks(value)) {
    style.commands_set = 1;
    return style.commands.count == 0;
  }
  // Must come before commands_set is set below: afterwards a first list could not be told from one
  // that follows "none", and would be refused.
  if (style.commands_set != 0 && style.commands.count == 0) return false;
  style.commands_set = 1;
  return read_command_blocks(value, style.commands);
}

bool set_show_style(const char*, CommandLine& command_line) {
  return command_line.show_style = true;
}

bool set_show_style_as(const char* value, CommandLine& command_line) {
  if (std::strcmp(value, "editorconfig") != 0) return false;
  // Both flags are set, so this form also asks for the style to be shown. A plain --show-style
  // later on the line does not clear the first flag.
  command_line.show_style_as_editorconfig = true;
  return command_line.show_style = true;
}

// Up to MOST_JOBS files at once, in plain decimal digits.
bool set_jobs(const char* value, CommandLine& command_line) {
  int jobs = 0;
  if (*value == 0) return false;
  for (; *value != 0; ++value) {
    if (*value < '0' || *value > '9') return false;
    jobs = jobs * 10 + (*value - '0');
    // As for a width, the limit is tested at each digit, which keeps `jobs` from overflowing.
    if (jobs > MOST_JOBS) return false;
  }
  command_line.jobs = jobs;
  // 0 is refused; the default number of jobs is had by leaving the option out.
  return jobs > 0;
}

// Any name but an empty one; the file need not exist.
bool set_assumed_file_name(const char* value, CommandLine& command_line) {
  command_line.assumed_file_name = value;
  return *value != 0;
}

// Every long option, one row each, in the order --help lists them.
constexpr LongOption LONG_OPTIONS[] = {
    {"check", nullptr, set_check, "list the files that would change; write nothing"},
    {"diff", nullptr, set_diff, "show the changes as a unified diff; write nothing"},
    {"eol", "crlf|lf|keep", set_eol, "line ends (default: dBase CR LF, harbour the file's own)"},
    {"dialect", "dbase|harbour", set_dialect, "the language: dBase (default) or Clipper/Harbour"},
    {"indent", "N", set_indent,
     "harbour: N columns a block, 1 to 32 (else .editorconfig, the file, 3)", true},
    {"flat-routines", nullptr, set_flat_routines,
     "harbour dialect: routine bodies at the routine's column", true},
    {"indent-routines", nullptr, set_indent_routines,
     "harbour dialect: routine bodies one step in (the default)", true},
    {"indent-style", "tab|space", set_indent_style,
     "harbour: indent with tabs or spaces (else .editorconfig or the file)", true},
    {"tab-width", "N", set_tab_width,
     "harbour: N columns a tab, 1 to 32 (else .editorconfig, the step or 8)", true},
    {"return-column", "body|routine", set_aspect<ASPECT_RETURN>,
     "harbour: closing RETURN with the body (default) or the routine", true},
    {"case-column", "opener|indented", set_aspect<ASPECT_CASE>,
     "harbour: CASE at DO CASE's column (default) or a step in", true},
    {"declaration-column", "body|routine", set_aspect<ASPECT_DECLARATION>,
     "harbour: LOCAL ... with the body (default) or the routine", true},
    {"closer-column", "body|opener", set_aspect<ASPECT_CLOSER>,
     "harbour: a code block's } with its body (default) or first line", true},
    {"comment-column", "code|keep-zero", set_aspect<ASPECT_COMMENT>,
     "harbour: comments with the code (default), or kept at column 0", true},
    {"directive-column", "zero|nested|code", set_aspect<ASPECT_DIRECTIVE>,
     "harbour: # lines at column 0 (default), a step a #if, the code's", true},
    {"conditional-code", "flat|nested|outside|inside", set_aspect<ASPECT_CONDITIONAL>,
     "harbour: code under #if at its block's column (default), or a step a #if", true},
    {"section-column", "members|class", set_aspect<ASPECT_SECTION>,
     "harbour: EXPORTED: ... with the members (default) or at CLASS", true},
    {"endclass-column", "class|members", set_aspect<ASPECT_ENDCLASS>,
     "harbour: ENDCLASS at CLASS's column (default) or the members'", true},
    {"line-columns", "place|keep", set_aspect<ASPECT_LINE_COLUMNS>,
     "harbour: lines placed (default), or kept where they stand", true},
    {"body-offset", "N|step", set_offset<OFFSET_BODY>,
     "harbour: a routine's body N columns in, or one step (default)", true},
    {"for-offset", "N|step", set_offset<OFFSET_FOR>,
     "harbour: FOR's statements N columns in, or one step (default)", true},
    {"case-offset", "N|step", set_offset<OFFSET_CASE>,
     "harbour: CASE's statements N columns in, or one step (default)", true},
    {"else-offset", "N", set_offset<OFFSET_ELSE>,
     "harbour: ELSE and ELSEIF N columns right of IF, below a step (default 0)", true},
    {"minority-step", "N|none", set_offset<OFFSET_MINORITY>,
     "harbour: the other blanks' lines kept at step N, or none (default)", true},
    {"command-blocks", "OPENER:WORD,...|none", set_command_blocks,
     "harbour: command blocks, to END WORD (else .editorconfig or the file)", true},
    {"show-style", nullptr, set_show_style,
     "harbour: print each file's house style as options; write nothing"},
    {"show-style", "editorconfig", set_show_style_as,
     "harbour: the same as .editorconfig sections: [FILE], key = value"},
    {"lines", "FROM:TO", set_lines, "only lines FROM to TO change (may be given more than once)"},
    {"assume-filename", "PATH", set_assumed_file_name,
     "with -: take the settings (.editorconfig) of the file PATH"},
    {"quiet", nullptr, set_quiet, "no banner, progress notice or summary"},
    {"jobs", "N", set_jobs, "several files: N at once (default: one a processor; 1: in turn)"},
    {"help", nullptr, set_help, "show this help and end"},
    {"version", nullptr, set_version, "show the version and end"},
};

// A bare "--" counts too. Its name is empty and matches no row, so it is reported as an unknown
// option and does not end the options.
bool is_long_option(const char* argument) { return std::strncmp(argument, "--", 2) == 0; }

// A lone "-" passes this test, which is why it can be a file name only as the first argument. An
// empty argument does not pass and so counts as a file name.
bool looks_like_switch(const char* argument) { return argument[0] == '-' || argument[0] == '+'; }

CommandLineResult apply_long_option(const char* argument, CommandLine& command_line) {
  const char* name = argument + 2;
  const char* equals = std::strchr(name, '=');
  // Only the first "=" separates, so a value may hold more of them. "--indent=4" gives a name
  // length of 6 and the value "4".
  size_t name_length = equals == nullptr ? std::strlen(name) : static_cast<size_t>(equals - name);
  bool named = false;
  for (const LongOption& option : LONG_OPTIONS) {
    // The name in the argument is not ended by a zero byte when a value follows, so the lengths
    // are compared first. Without that, "--indent" would also match the start of "indent-style".
    if (std::strlen(option.name) != name_length ||
        std::strncmp(option.name, name, name_length) != 0) {
      continue;
    }
    // An option may have two rows, one without a value and one with.
    named = true;
    bool wants_value = option.value_name != nullptr;
    // Goes on to a possible second row: "--show-style=editorconfig" passes over the row without a
    // value and takes the next one.
    if (wants_value != (equals != nullptr)) continue;
    if (!option.apply(wants_value ? equals + 1 : nullptr, command_line)) {
      return {BAD_VALUE, argument};
    }
    // The option is already applied here; it is only noted, since a --dialect may still follow it.
    // Beyond HARBOUR_ONLY_NOTED entries, options still take effect but are no longer noted.
    if (option.harbour_only && command_line.harbour_only_count < HARBOUR_ONLY_NOTED) {
      command_line.harbour_only[command_line.harbour_only_count++] = argument;
    }
    return {COMMAND_LINE_OK, nullptr};
  }
  // A known name whose rows all disagree about having a value, such as "--eol" or "--quiet=yes",
  // is a bad value, not an unknown option.
  return {named ? BAD_VALUE : UNKNOWN_OPTION, argument};
}

// Whether `argument` is a further file name of a command line whose first
// file does not look like a switch.
bool is_further_file(const char* argument) {
  return !is_long_option(argument) && !looks_like_switch(argument);
}

// The classic form on the arguments that are not long options; `first` is
// the index of the first of them (argument_count when there is none).
void read_files_and_switches(int argument_count, const char* const* arguments, int first,
                             CommandLine& command_line) {
  // A first argument that looks like a switch is the file name, and only
  // the positions after it hold switches.
  bool one_file = first < argument_count && looks_like_switch(arguments[first]);
  // Done even when there is no file argument; `first` then equals argument_count and the loop
  // below does not run.
  command_line.files.start(arguments, argument_count, first, one_file);
  int switches_seen = 0;
  for (int index = first + 1; index < argument_count; ++index) {
    const char* argument = arguments[index];
    // With one file, every remaining argument that is not a long option goes on to apply_switch,
    // even one without a sign. With several, names are left to FileList::next.
    if (is_long_option(argument) || (!one_file && is_further_file(argument))) continue;
    // Switches past the limit are passed over without an error. Long options and further files do
    // not use up the limit.
    if (switches_seen == MAX_SWITCH_ARGUMENTS) continue;
    ++switches_seen;
    apply_switch(argument, command_line.options);
  }
}

}  // namespace

const LongOption* long_options_begin() { return LONG_OPTIONS; }
// One past the last row, so the two functions give a half-open range that grows with the table.
const LongOption* long_options_end() {
  return LONG_OPTIONS + sizeof LONG_OPTIONS / sizeof LONG_OPTIONS[0];
}

// Gives the index of the next file after `index`, or argument_count_ when there is none. For the
// arguments "a.prg -s b.prg --quiet" at 1 to 4, next(1) passes over 2 and gives 3, and next(3)
// gives 5, the end.
int FileList::next(int index) const {
  if (one_file_) return argument_count_;
  do {
    ++index;
  } while (index < argument_count_ && !is_further_file(arguments_[index]));
  return index;
}

CommandLineResult read_command_line(int argument_count, const char* const* arguments,
                                    CommandLine& command_line) {
  command_line.argument_count = argument_count;
  command_line.arguments = arguments;
  // argument_count stands for "no such argument yet", and stays if only long options are given.
  int first = argument_count;
  for (int index = 1; index < argument_count; ++index) {
    const char* argument = arguments[index];
    if (!is_long_option(argument)) {
      if (first == argument_count) first = index;
      continue;
    }
    command_line.long_options_given = true;
    CommandLineResult result = apply_long_option(argument, command_line);
    // The first refused option ends the reading: later arguments are not looked at, the file list
    // is not started and no switch is applied.
    if (result.error != COMMAND_LINE_OK) return result;
  }
  // Runs after the loop, so switches are applied after all long options, wherever they stand on
  // the line.
  read_files_and_switches(argument_count, arguments, first, command_line);
  return {COMMAND_LINE_OK, nullptr};
}

}  // namespace marqueth
