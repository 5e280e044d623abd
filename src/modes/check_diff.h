// --check and --diff: a file formatted into memory and compared with what
// it holds. No file is written, no "indent.xxx" is made and no lock is
// taken, so these runs may go on beside others. The screen switches (-s,
// -l) are left out: standard output carries only the result. With
// `show_diff`, a changed file's unified diff goes to `out`, from the file
// (its name and time) to the formatted text (its name and the time now).
#pragma once

#include "rewrite/file_outcome.h"
#include "run/run_settings.h"
#include "format/block_diagnostics.h"
#include "format/run_options.h"
#include "textio/text_writer.h"

namespace marqueth {

struct CheckOutcome {
  FileOutcome outcome;
  bool changed;  // formatting would change the file
};

CheckOutcome check_file(const char* source_name, const RunOptions& options,
                        const RunSettings& settings, bool show_diff, BlockDiagnostics& diagnostics,
                        TextWriter& out);

// The same for standard input ("-"), kept in memory first.
CheckOutcome check_standard_input(const RunOptions& options, const RunSettings& settings,
                                  bool show_diff, BlockDiagnostics& diagnostics, TextWriter& out);

}  // namespace marqueth
