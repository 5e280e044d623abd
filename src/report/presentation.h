// What the user sees of a run apart from the per-line output: the banner,
// then the progress notice or, in screen mode, a cleared screen with the
// file name centred on the top row; and at the end the summary with the
// line count (outside screen mode), the six block counts and an error line
// for each pair of counts that differ. All of it goes through the screen
// writer, so every line feed is CR LF; write results are not examined.
#pragma once

#include "format/formatter_state.h"
#include "format/run_options.h"
#include "textio/text_writer.h"

namespace marqueth {

void show_start(const RunOptions& options, const char* file_name, TextWriter& screen);

void show_summary(const RunOptions& options, const FormatterState& state, const char* file_name,
                  TextWriter& screen);

// In place of the summary for a text that was not formatted to its end:
// the line ends that open a summary, so that what follows stands apart
// from the text shown, and no counts, which would be those of a part.
void show_no_summary(TextWriter& screen);

}  // namespace marqueth
