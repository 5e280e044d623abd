// format_harbour_line: the per-line sequence in the harbour dialect. The
// steps are those of format_line (count, drop under "-b", the blank line
// before, the number, the indentation, the characters, the blank line
// after), with the line placed by harbour_rules: a line that keeps its
// place keeps its blanks, a blank line is written empty (but kept in TEXT
// blocks and dumped C under "-b"), and only code changes letter case. A
// line longer than the reader's buffer is placed by its first piece, which
// holds 256 KiB of it; `long_line.active` says that its pieces are arriving.
//
// The dialect's own state (HarbourState) is the caller's, given to the
// FormatterState by start_harbour_state; HARBOUR_DIALECT is the dialect's
// record (dialect.h).
#pragma once

#include "format/dialect.h"
#include "format/formatter_state.h"
#include "format/harbour/harbour_rules.h"
#include "format/long_line.h"
#include "format/run_options.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

// The settings of the harbour rules for a run's options: their house style,
// each aspect left unset at its default.
HarbourSettings harbour_settings(const RunOptions& options, BlockDiagnostics* diagnostics);

// Before a text's first line: `harbour` starts afresh as the state's.
void start_harbour_state(FormatterState& state, HarbourState& harbour);

void format_harbour_line(const SourceLine& line, const RunOptions& options, FormatterState& state,
                         LongLine& long_line, TextWriter& output, TextWriter& screen);

// After the last line: where the state has diagnostics, the blocks still
// open become problems there.
void finish_harbour_text(const RunOptions& options, FormatterState& state);

inline constexpr DialectFormatter HARBOUR_DIALECT{format_harbour_line, finish_harbour_text};

}  // namespace marqueth
