// The block problems of one file on standard error, one line each in the
// form compilers use and editors jump to, "NAME:LINE: message", at most
// BLOCK_PROBLEMS_KEPT of them, then "NAME: N more block errors" for the
// rest. A file without problems prints nothing.
#pragma once

#include "format/block_diagnostics.h"
#include "textio/text_writer.h"

namespace marqueth {

void show_block_problems(const BlockDiagnostics& diagnostics, const char* file_name,
                         TextWriter& errors);

}  // namespace marqueth
