// format_line: the dBase dialect's per-line sequence. For each SourceLine,
// in file order, it counts the line, builds its LineKey from the line
// without its leading spaces and tabs, drops it if it is blank and "-b" is
// on, applies the block rule, puts the blank line before it, its number and
// its indentation out, writes its characters (case-converted and echoed as
// the switches say) up to and including its line feed, and puts the blank
// line after a closer out. A line inside a TEXT block (up to its ENDTEXT
// line) is written as it was read: counted, numbered and echoed, but not
// trimmed, converted, dropped, classified or spaced by "+B". Indentation is
// written up to MAX_INDENT columns.
//
// A line longer than the reader's buffer comes in pieces (`continues`),
// formatted as one line through `long_line` (long_line.h).
//
// DBASE_DIALECT is the dialect's record (dialect.h): format_line and
// finish_dbase_text. The harbour dialect runs the same steps with the line
// placed by its own rules (harbour/harbour_line.h).
#pragma once

#include "format/dialect.h"
#include "format/formatter_state.h"
#include "format/long_line.h"
#include "format/run_options.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

void format_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                 LongLine& long_line, TextWriter& output, TextWriter& screen);

// After the last line: where the state has diagnostics, the blocks still
// open become problems there.
void finish_dbase_text(const RunOptions& options, FormatterState& state);

inline constexpr DialectFormatter DBASE_DIALECT{format_line, finish_dbase_text};

}  // namespace marqueth
