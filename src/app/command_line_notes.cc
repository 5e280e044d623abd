/*
 * Writes notes about arguments that were accepted but do not do what the user may expect. One
 * entry point goes through a command line that was read without error; the other looks at how
 * opening a file ended. Both write to `errors` and change neither the options nor the outcome.
 */
#include "app/command_line_notes.h"

#include <cstring>

#include "platform/platform.h"

namespace marqueth {

namespace {

bool is_standard_input(const char* name) { return std::strcmp(name, "-") == 0; }

bool looks_like_option(const char* argument) {
  // "-" alone is left out because it names standard input.
  return (argument[0] == '-' || argument[0] == '+') && !is_standard_input(argument);
}

// The arguments after "-" that are neither switches nor long options: file
// names, which the filter does not read.
void note_ignored_files(const CommandLine& command_line, TextWriter& errors) {
  const char* first = command_line.files.first();
  bool after_first = false;
  for (int index = 1; index < command_line.argument_count; ++index) {
    const char* argument = command_line.arguments[index];
    // Compares pointers, not text: both come from the same argv, so this finds the very argument
    // taken as the first file, even if "-" is typed again.
    if (argument == first) {
      after_first = true;
      continue;
    }
    if (!after_first || argument[0] == '-' || argument[0] == '+') continue;
    put_text(errors, "marqueth: ");
    put_text(errors, argument);
    put_text(errors, " is ignored: - reads standard input only\n");
  }
}

void note_harbour_only(const CommandLine& command_line, TextWriter& errors) {
  for (int index = 0; index < command_line.harbour_only_count; ++index) {
    put_text(errors, "marqueth: ");
    put_text(errors, command_line.harbour_only[index]);
    put_text(errors, " has no effect in the dBase dialect (see --dialect=harbour)\n");
  }
}

void note_line_switches(const RunOptions& options, TextWriter& errors) {
  struct LineSwitch {
    int on;
    const char* name;
  };
  const LineSwitch switches[] = {{options.drop_blank_lines, "-b"},
                                 {options.add_block_spacing, "+B"},
                                 {options.echo_to_screen, "-s"},
                                 {options.number_lines, "-l"}};
  for (const LineSwitch& line_switch : switches) {
    // Switches that are off get no note.
    if (line_switch.on == 0) continue;
    put_text(errors, "marqueth: ");
    put_text(errors, line_switch.name);
    put_text(errors, " has no effect with --lines\n");
  }
}

}  // namespace

void show_command_line_notes(const CommandLine& command_line, TextWriter& errors) {
  // The test for an empty list must come first, since first() would otherwise read the position
  // past the last argument.
  if (!command_line.files.empty() && is_standard_input(command_line.files.first())) {
    note_ignored_files(command_line, errors);
  }
  // The dialect is settled once the whole line is read, so --dialect counts even when typed after
  // the options noted here.
  if (command_line.options.dialect == DIALECT_DBASE) note_harbour_only(command_line, errors);
  if (command_line.lines.count > 0) note_line_switches(command_line.options, errors);
}

void note_option_taken_as_file(const char* file_name, const FileOutcome& outcome,
                               TextWriter& errors) {
  if (!looks_like_option(file_name)) return;
  // Limited to a name that does not exist. For "marqueth -b a.prg" the note appears when there is
  // no file "-b"; if one exists but cannot be opened, the failure has another cause and the hint
  // would mislead.
  if (outcome.failure != Failure::CANNOT_OPEN_SOURCE || outcome.error.code != NO_SUCH_FILE_ERROR) {
    return;
  }
  put_text(errors, "marqueth: ");
  put_text(errors, file_name);
  put_text(errors,
           " was taken as the file name, as the first argument always is; "
           "the options are shown by marqueth --help\n");
}

}  // namespace marqueth
