// The house style a run uses for one text, in the harbour dialect: the
// style its options state (the command line's, then .editorconfig's, as
// options_for_file fills them in), then for each aspect they leave unset the
// style that the text's own start shows (read_house_style), then the
// dialect's defaults. The text is read where it stands, without moving the
// descriptor's offset; a text that cannot be read shows no style (the
// reading that formats it reports the error).
#pragma once

#include <cstdint>

#include "format/house_style.h"
#include "format/run_options.h"
#include "run/text_run.h"

namespace marqueth {

// Whether a run of `options` reads a style: the harbour dialect, with an
// aspect the options leave unset.
bool style_left_to_read(const RunOptions& options);

// What the first HOUSE_STYLE_SAMPLE_BYTES of the text on `fd` show, a tab
// counting `tab_width` columns, read in `run`'s sample with the command
// blocks the text is formatted with (`commands`).
HouseStyle read_file_style(TextRun& run, int fd, int64_t tab_width, const CommandBlocks& commands,
                           HouseStyle* doubts = nullptr);

// `options` with the tab width the run counts where they give none: the
// step given, if any (in the dbase dialect, `options` unchanged).
RunOptions with_tab_width_given(RunOptions options);

// The columns a tab counts under `options`: their tab width, else 8.
int64_t counted_tab_width(const RunOptions& options);

// `options` with the style they leave unset read from the text on `fd`
// (in `run`); in the dbase dialect, `options` unchanged. With `doubts`, the
// aspects so read on little evidence (decided_style), a 1 in each one's
// field.
RunOptions options_with_file_style(TextRun& run, RunOptions options, int fd,
                                   HouseStyle* doubts = nullptr);

// The style a run of `options` uses, every aspect decided: what is still
// unset takes the default.
HouseStyle style_in_use(const RunOptions& options);

}  // namespace marqueth
