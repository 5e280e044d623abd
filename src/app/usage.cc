/*
 * Writes the tool's answers to the command line as plain text. The help is a fixed head and tail
 * around one entry for each long option, taken from the shared option table, so a new option shows
 * up by itself. The switches and exit statuses are fixed text and must be kept in step by hand.
 */
#include "app/usage.h"

#include <cstring>

namespace marqueth {

namespace {

constexpr const char* HELP_HEAD =
    "Usage: marqueth FILE [SWITCH ...]\n"
    "       marqueth [OPTION ...] FILE [FILE ...] [SWITCH ...]\n"
    "       marqueth [OPTION ...] - [SWITCH ...] < INPUT > OUTPUT\n"
    "\n"
    "Re-indents dBase command files in place: 3 columns for each open block.\n"
    "With --dialect=harbour, Clipper, Harbour and xHarbour code instead.\n"
    "Further files follow the first unless it begins with - or +. The first\n"
    "five switch arguments apply to every file; a switch given first is taken\n"
    "as the file name. The file name - reads standard input and writes only the\n"
    "formatted text to standard output (the input itself where it cannot be\n"
    "formatted).\n"
    "\n"
    "Switches:\n"
    "  -s, -S  screen mode: show the formatted text as it is written\n"
    "  -l, -L  show the number of each line written\n"
    "  -C      letters to upper case\n"
    "  -c      letters to lower case (with -C too: lower case)\n"
    "  -b, -B  leave out blank lines\n"
    "  +B, +b  blank lines before block openers and after block closers\n"
    "\n"
    "Options, anywhere on the line:\n";

constexpr const char* HELP_TAIL =
    "\n"
    "Block errors go to standard error as FILE:LINE: message.\n"
    "Exit status: 0 all done; 1 a file would change (--check), or, without a\n"
    "long option, a file failed; 2 an option was wrong or no file was named,\n"
    "and nothing was touched; 3 block errors; 4 a file could not be formatted.\n";

constexpr size_t DESCRIPTION_COLUMN = 22;

// `width` counts the bytes written so far, starting with the 4 of "  --". For "--indent=N" it is 4
// + 6 + 2 = 12, so 10 spaces lead to the description.
void show_option(const LongOption& option, TextWriter& out) {
  size_t width = 4 + std::strlen(option.name);
  put_text(out, "  --");
  put_text(out, option.name);
  if (option.value_name != nullptr) {
    put_char(out, '=');
    put_text(out, option.value_name);
    width += 1 + std::strlen(option.value_name);
  }
  // Keeps at least two spaces before the description, or moves it to a line of its own. It also
  // keeps the unsigned subtraction below from wrapping.
  if (width + 2 > DESCRIPTION_COLUMN) {
    put_char(out, '\n');
    width = 0;
  }
  put_spaces(out, static_cast<int64_t>(DESCRIPTION_COLUMN - width));
  put_text(out, option.description);
  put_char(out, '\n');
}

}  // namespace

void show_help(TextWriter& out) {
  put_text(out, HELP_HEAD);
  for (const LongOption* option = long_options_begin(); option != long_options_end(); ++option) {
    show_option(*option, out);
  }
  put_text(out, HELP_TAIL);
}

void show_version(TextWriter& out) { put_text(out, "marqueth 1.0\n"); }

// Call it only for a result that holds an error: whatever is not UNKNOWN_OPTION is reported as a
// bad value.
void report_command_line_error(const CommandLineResult& result, TextWriter& errors) {
  put_text(errors, result.error == UNKNOWN_OPTION ? "Unknown option " : "Bad value in option ");
  put_text(errors, result.argument);
  put_text(errors, " !\nTry marqueth --help\n");
}

}  // namespace marqueth
