// TextRun: the buffers and state that format_text works in, for every text
// of a run: the reader, the head of a line that comes in pieces, the output's writer, the harbour
// dialect's state (built for a harbour text only), the house style read beside the formatting or
// from a text's start, and that start's sample. The driver makes one for the whole run and hands it
// to each text through RunSettings::text_run; each text starts what it uses afresh. Two runs, each
// with a TextRun of its own, share nothing, and may go on at the same time on two threads.
//
// It is plain data, a few MiB, to be made zeroed and once: the driver makes
// it with the C allocator (the program loads no C++ runtime), so that the
// pages a run never uses, such as a dBase run's harbour state, are never
// touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "format/harbour/harbour_state.h"
#include "format/harbour/house_style_reading.h"
#include "format/harbour/statement_memo.h"
#include "format/long_line.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

struct TextRun {
  LineReader reader;
  LongLine long_line;
  TextWriter output;
  HarbourState harbour;
  StyleReading style_reading;                       // the style read as the text is formatted
  StyleReader style_reader;                         // the style read from the text's start
  char style_sample[2 * HOUSE_STYLE_SAMPLE_BYTES];  // that start, carriage returns and all
  StatementMemo statement_memo;  // a first pass's statements, for the second (format_text)
  // The run's reader and writer threads, opened by its first text written
  // back to a file (nullptr before, and where there are none); the run's
  // owner closes them (close_text_run).
  ReadAhead* read_ahead;
  WriteBehind* write_behind;
};

static_assert(std::is_trivial<TextRun>::value, "a TextRun can be made zeroed by the C allocator");

// Ends and frees the threads `run` opened.
void close_text_run(TextRun& run);

}  // namespace marqueth
