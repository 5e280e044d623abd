// DialectFormatter: what the line loop calls of a dialect, as a plain record of
// functions chosen once for a whole text: the dBase dialect's DBASE_DIALECT
// (dbase/format_line.h) or the harbour dialect's HARBOUR_DIALECT
// (harbour/harbour_line.h). Both work on the FormatterState that the loop
// owns for the text; the harbour dialect's own state is reached from it
// (FormatterState::harbour), and a dBase text has none. The records are
// constant expressions, so that a loop made for one of them (a template on
// `const DialectFormatter&`) calls its functions directly and can inline them.
#pragma once

#include "format/formatter_state.h"
#include "format/long_line.h"
#include "format/run_options.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

struct DialectFormatter {
  // One line read from the text, in file order, or one piece of a line
  // longer than the reader's buffer (`line.continues`, long_line.h).
  void (*format_line)(const SourceLine& line, const RunOptions& options, FormatterState& state,
                      LongLine& long_line, TextWriter& output, TextWriter& screen);
  // After the text's last line: where the state has diagnostics, the blocks
  // still open become problems there.
  void (*finish_text)(const RunOptions& options, FormatterState& state);
};

}  // namespace marqueth
