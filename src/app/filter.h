// The filter, for editors: standard input formatted to standard output,
// and nothing else there (no banner, no summary, no screen output, no
// "indent.xxx"). The input is held in memory first, so that where it
// cannot be formatted, standard output gets it back byte for byte (an
// editor puts whatever comes back in place of its buffer) and the outcome
// says why. The formatted text goes out only once it is complete.
#pragma once

#include "app/file_outcome.h"
#include "app/run_settings.h"
#include "format/block_diagnostics.h"
#include "format/run_options.h"
#include "textio/text_writer.h"

namespace marqueth {

// The name that stands for standard input on the command line and in
// messages.
constexpr const char* STANDARD_INPUT_ARGUMENT = "-";
constexpr const char* STANDARD_INPUT_NAME = "<stdin>";

// All of standard input, kept in a new memory file `input_fd` (-1 when none
// could be made) with its offset at 0. On a failed read, what was read is
// kept.
FileOutcome keep_standard_input(int& input_fd);

FileOutcome filter_standard_input(const RunOptions& options, const RunSettings& settings,
                                  BlockDiagnostics& diagnostics, TextWriter& screen);

}  // namespace marqueth
