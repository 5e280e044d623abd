// The unified diff of --diff, from a file to its formatted text, in the
// form `diff -u` prints and `patch` applies: the two header lines (the
// name, a tab and the time, local, to the nanosecond, with the zone's
// offset), then hunks with 3 lines of context, changes closer than twice
// that joined into one hunk, the removed lines of each run of changes
// before the added ones, and the mark "\ No newline at end of file" after
// a last line without a line feed. A line is its bytes up to and including
// its line feed, so a carriage return is part of it. Equal texts give
// nothing at all.
//
// No diff is searched for: the line map (line_map.h) says which lines of
// the formatted text each line of the file gave, so a file's line is the
// same as the formatted line it gave, or removed and that line added; the
// lines the formatter added (+B) are added, those it dropped (-b) removed,
// and what follows the end of the text (a Ctrl-Z) removed. A run of lines
// that each gave one formatted line, the usual case, is compared and
// written line against line straight from the windows. The three texts
// are read through fixed windows (parts of the memory files mapped, the
// file's bytes read), in two passes: the first measures each
// hunk, the second writes its header and then its lines straight to the
// output, so time is linear in the texts and memory fixed, whatever their
// size. The first also notes the long stretches of changed lines that it
// took line against line; the second writes those lines at once, without
// comparing them again. Many lines in a row (a run of changes of
// megabytes) are written on several threads (marked_lines.h).
#pragma once

#include <ctime>

#include "textio/text_writer.h"

namespace marqueth {

struct DiffTexts {
  int source_fd;     // the file, as it is
  int formatted_fd;  // its formatted text
  int map_fd;        // the line map of the run that formatted it
};

// Writes the diff to `out` (which writes line feeds as they are, LF), with
// `name` and the two times in its header lines, and says whether the texts
// differ (they do where any line is removed or added). Nothing, or the
// error of a read that failed; a failed write is in `out.error`.
SystemError write_formatted_diff(const DiffTexts& texts, const char* name,
                                 const timespec& from_time, const timespec& to_time,
                                 TextWriter& out, bool& changed);

// The same diff, its first pass made while the caller is still writing
// the formatted text and the line map (memory files, from their start, only
// ever added to): the pass follows them on a thread of its own
// (side_job.h), waiting for their bytes, so that measuring the hunks
// overlaps the formatting; where no thread can be had it is made once they
// are whole, as write_formatted_diff makes it. Nothing, or the error that
// leaves no diff begun.
struct FormattedDiff;
SystemError start_formatted_diff(const DiffTexts& texts, FormattedDiff*& diff);

// Once the formatted text and the line map are whole: the diff, as
// write_formatted_diff gives it, and `diff` freed.
SystemError finish_formatted_diff(FormattedDiff* diff, const char* name, const timespec& from_time,
                                  const timespec& to_time, TextWriter& out, bool& changed);

// Where they will not be whole: nothing is written, and `diff` is freed.
void abandon_formatted_diff(FormattedDiff* diff);

}  // namespace marqueth
