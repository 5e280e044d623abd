// The text of a source with only some of its lines formatted: line by line,
// a line in `lines` takes the text of the same line of `formatted_fd` (its
// indentation and letters) with the source line's own line end, and every
// other line, the line ends and anything from the first Ctrl-Z on are the
// source's own bytes. The formatted text has the source's lines one for
// one (no line dropped or added); where it has fewer, the rest of the
// source stays. Both descriptors are read with pread from their start, so
// their offsets do not move. The result goes to `output` (a writer whose
// line feeds pass as they are), which the caller flushes.
#pragma once

#include "platform/system_error.h"
#include "run/line_ranges.h"
#include "textio/text_writer.h"

namespace marqueth {

struct RangeMergeOutcome {
  SystemError read_error;  // of a failed read of either text
};

RangeMergeOutcome merge_line_ranges(int source_fd, int formatted_fd, const LineRanges& lines,
                                    TextWriter& output);

}  // namespace marqueth
