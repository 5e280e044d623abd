// The filter, for editors: standard input formatted to standard output,
// and nothing else there (no banner, no summary, no screen output, no
// "indent.xxx"). The input is held in memory first, so that where it
// cannot be formatted, standard output gets it back byte for byte (an
// editor puts whatever comes back in place of its buffer) and the outcome
// says why; where it cannot even be held, it is passed through to standard
// output as it is read. The formatted text goes out only once it is
// complete.
#pragma once

#include "rewrite/file_outcome.h"
#include "run/run_settings.h"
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
// kept. Where `give_back_fd` is 0 or more and the input cannot be kept
// whole (no memory file could be made, or a write to it failed), the input
// is not lost: what was kept, the part in hand and the rest of standard
// input are written there unchanged, and the outcome says why; `input_fd`
// is then -1.
FileOutcome keep_standard_input(int& input_fd, int give_back_fd = -1);

FileOutcome filter_standard_input(const RunOptions& options, const RunSettings& settings,
                                  BlockDiagnostics& diagnostics, TextWriter& screen);

}  // namespace marqueth
