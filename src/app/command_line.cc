#include "app/command_line.h"

#include <cstring>

#include "app/options.h"

namespace marqueth {

namespace {

constexpr int MAX_SWITCH_ARGUMENTS = LAST_SWITCH_ARGUMENT - FIRST_SWITCH_ARGUMENT + 1;

bool set_check(const char*, CommandLine& command_line) { return command_line.check = true; }
bool set_diff(const char*, CommandLine& command_line) { return command_line.diff = true; }
bool set_quiet(const char*, CommandLine& command_line) {
  return command_line.settings.quiet = true;
}
bool set_help(const char*, CommandLine& command_line) { return command_line.help = true; }
bool set_version(const char*, CommandLine& command_line) { return command_line.version = true; }

bool set_eol(const char* value, CommandLine& command_line) {
  if (std::strcmp(value, "crlf") == 0) {
    command_line.settings.eol = EOL_CRLF;
  } else if (std::strcmp(value, "lf") == 0) {
    command_line.settings.eol = EOL_LF;
  } else if (std::strcmp(value, "keep") == 0) {
    command_line.settings.eol = EOL_KEEP;
  } else {
    return false;
  }
  return true;
}

// Every long option, one row each, in the order --help lists them.
constexpr LongOption LONG_OPTIONS[] = {
    {"check", nullptr, set_check, "list the files that would change; write nothing"},
    {"diff", nullptr, set_diff, "show the changes as a unified diff; write nothing"},
    {"eol", "crlf|lf|keep", set_eol, "line ends: CR LF (default), LF, as the first line's"},
    {"quiet", nullptr, set_quiet, "no banner, progress notice or summary"},
    {"help", nullptr, set_help, "show this help and end"},
    {"version", nullptr, set_version, "show the version and end"},
};

bool is_long_option(const char* argument) { return std::strncmp(argument, "--", 2) == 0; }

bool looks_like_switch(const char* argument) { return argument[0] == '-' || argument[0] == '+'; }

CommandLineResult apply_long_option(const char* argument, CommandLine& command_line) {
  const char* name = argument + 2;
  const char* equals = std::strchr(name, '=');
  size_t name_length = equals == nullptr ? std::strlen(name) : static_cast<size_t>(equals - name);
  for (const LongOption& option : LONG_OPTIONS) {
    if (std::strlen(option.name) != name_length ||
        std::strncmp(option.name, name, name_length) != 0) {
      continue;
    }
    bool wants_value = option.value_name != nullptr;
    if (wants_value != (equals != nullptr)) return {BAD_VALUE, argument};
    if (!option.apply(wants_value ? equals + 1 : nullptr, command_line)) {
      return {BAD_VALUE, argument};
    }
    return {COMMAND_LINE_OK, nullptr};
  }
  return {UNKNOWN_OPTION, argument};
}

// The classic form on the arguments that are not long options.
void read_files_and_switches(const std::vector<const char*>& rest, CommandLine& command_line) {
  if (rest.empty()) return;
  command_line.files.push_back(rest[0]);
  // A first argument that looks like a switch is the file name, and only
  // the positions after it hold switches.
  bool one_file = looks_like_switch(rest[0]);
  int switches_seen = 0;
  for (size_t index = 1; index < rest.size(); ++index) {
    const char* argument = rest[index];
    if (!one_file && !looks_like_switch(argument)) {
      command_line.files.push_back(argument);
      continue;
    }
    if (switches_seen == MAX_SWITCH_ARGUMENTS) continue;
    ++switches_seen;
    apply_switch(argument, command_line.options);
  }
}

}  // namespace

const LongOption* long_options_begin() { return LONG_OPTIONS; }
const LongOption* long_options_end() {
  return LONG_OPTIONS + sizeof LONG_OPTIONS / sizeof LONG_OPTIONS[0];
}

CommandLineResult read_command_line(int argument_count, const char* const* arguments,
                                    CommandLine& command_line) {
  std::vector<const char*> rest;
  for (int index = 1; index < argument_count; ++index) {
    const char* argument = arguments[index];
    if (!is_long_option(argument)) {
      rest.push_back(argument);
      continue;
    }
    CommandLineResult result = apply_long_option(argument, command_line);
    if (result.error != COMMAND_LINE_OK) return result;
  }
  read_files_and_switches(rest, command_line);
  return {COMMAND_LINE_OK, nullptr};
}

}  // namespace marqueth
