// What the command line itself makes the tool say: --help (usage, every
// switch and every long option, from the option table), --version, and
// the error for a long option that cannot be taken. Help and version go to
// standard output, the error to standard error; all of them end their
// lines in LF.
#pragma once

#include "app/command_line.h"
#include "textio/text_writer.h"

namespace marqueth {

void show_help(TextWriter& out);

void show_version(TextWriter& out);

void report_command_line_error(const CommandLineResult& result, TextWriter& errors);

}  // namespace marqueth
