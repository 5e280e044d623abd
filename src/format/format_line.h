// format_line: the per-line sequence. For each SourceLine, in file order, it
// counts the line, drops it if it is blank and "-b" is on, removes its
// leading spaces and tabs, builds its LineKey, applies the block rule, puts
// the blank line before it, its number and its indentation out, writes its
// characters (case-converted and echoed as the switches say) up to and
// including its line feed, and puts the blank line after a closer out.
// A line in several pieces (`continues`) is handled as one line: nothing of
// it is written until its key is known, it is indented once, and no byte of
// it is lost.
#pragma once

#include "format/formatter_state.h"
#include "format/run_options.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

void format_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                 TextWriter& output, TextWriter& screen);

}  // namespace marqueth
