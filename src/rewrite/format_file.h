// format_file: the run on one source file, in order: refuse a source that
// is "indent.xxx" itself, make "indent.xxx", open the source, show the
// start, format every line into "indent.xxx", show the summary, sync it and
// put it in the source's place. The banner, the progress notice and the
// summary go to `screen`; the failure message does not: it comes back as
// the outcome, for the driver to report. Whatever the outcome, every
// descriptor it opened is closed and "indent.xxx" is either gone or kept as
// the outcome's table row says. Nothing is kept from one call to the next,
// so it may be called once for each of several files; the caller holds the
// directory lock, `lock`, whose descriptor stands for the current directory
// where that directory cannot be opened to be synced.
#pragma once

#include "rewrite/file_outcome.h"
#include "run/run_settings.h"
#include "format/block_diagnostics.h"
#include "format/run_options.h"
#include "platform/directory_lock.h"
#include "textio/text_writer.h"

namespace marqueth {

// `settings` choose the line end and whether the banner and summary are
// shown; the file's block problems are left in `diagnostics`.
FileOutcome format_file(const char* source_name, const RunOptions& options,
                        const RunSettings& settings, BlockDiagnostics& diagnostics,
                        const DirectoryLock& lock, TextWriter& screen);

}  // namespace marqueth
