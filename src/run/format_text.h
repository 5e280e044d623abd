// format_text: the line loop between two descriptors. Every line read from
// `source_fd`, from where its offset stands, goes through the dialect's
// format_line into `output_fd` with the chosen line end, and the screen
// output of the switches goes to `screen`. The loop stops early once the
// output cannot be written; everything is flushed before it returns. The
// reader, the writer and the rest of what a text is formatted in are
// `run`'s (text_run.h): calls on one TextRun come one at a time, calls on
// two share nothing. In the harbour dialect, the aspects of the house style that
// `options` leave unset are read from the source (file_style.h): as the
// text is formatted in the style given, and where it shows another, the
// source is read again from its start and the output emptied and written
// anew, with its line map (--diff), or compared anew (--check); where the
// screen shows the text or blank lines are dropped, the style is read first
// from the source's start, so that there is one pass. The
// caller owns `state` (zeroed, with its diagnostics set or not:
// they are started afresh and finished here) and both descriptors.
#pragma once

#include "format/formatter_state.h"
#include "format/run_options.h"
#include "run/run_settings.h"
#include "textio/line_reader.h"
#include "run/text_run.h"
#include "textio/text_writer.h"

namespace marqueth {

struct TextOutcome {
  SystemError read_error;   // of a failed read of the source
  SystemError write_error;  // of the first failed write of the output
  LossyByte lossy;          // the first byte the reading lost, if any: the text is no good
  uint64_t written;         // bytes of output
};

// The line end to write a source with: `eol` as chosen, for EOL_KEEP the
// one the source's first line has, for EOL_DERIVED the one most of its
// lines have.
LineEnd chosen_line_end(EolChoice eol, int source_fd);

// The switches for a run whose standard output carries only its result:
// the screen switches (-s, -l) left out. The formatted text does not
// depend on them.
RunOptions without_screen_output(RunOptions options);

// With `write_back`, for a fresh regular file that is synced afterwards
// (the temporary file) or a memory file (--diff), and a source opened at
// its start, the source is
// read ahead by the reader thread (read_ahead.h; on POSIX) and the output
// is written by the writer thread
// (write_behind.h; on POSIX) while the next part is formatted, and sent to the disk
// as it grows (start_writeback), so that its final sync waits for the last
// part only.
//
// With `comparing`, the output goes there instead of to `output_fd` (see
// comparing_output.h). With a `line_map`, the number of lines of the output that each line read
// gave is noted there (line_map.h), for --diff.
//
// With `options.line_ranges`, only the lines of the ranges take their
// formatted text, and the rest of the source stays byte for byte
// (range_merge.h); the source is then read from its start.
TextOutcome format_text(TextRun& run, int source_fd, int output_fd, LineEnd line_end,
                        const RunOptions& options, FormatterState& state, TextWriter& screen,
                        bool write_back = false, TextWriter* line_map = nullptr,
                        WriteBehind* comparing = nullptr);

// format_text in the line end most of the source's lines end with
// (derived_line_end.h), to a file that can be emptied again. Where a
// second pass would leave no trace, the text is formatted in its first
// line's line end as it is read, and the reader's count of the line feeds
// after a carriage return then says which most lines have; where that is
// the other one, the text is formatted again in it. Otherwise it is
// derived first.
TextOutcome format_text_in_derived_line_end(TextRun& run, int source_fd, int output_fd,
                                            const RunOptions& options, FormatterState& state,
                                            TextWriter& screen, bool write_back);

}  // namespace marqueth
