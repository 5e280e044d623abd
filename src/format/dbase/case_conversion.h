// Letter case conversion under "-C" (to_upper) and "-c" (to_lower). Letters
// stay as they are inside a TEXT block, on lines whose key is "@ ", inside
// strings, and from the first equals sign of a line on. A string starts at
// a double or single quote and ends at the same character, or starts at
// "[" and ends at "]"; every string ends with its line. The equals sign
// ends the conversion even inside a string. Only the 26 ASCII letters of
// each case change; with both switches the result is lower case. The
// ENDTEXT line is converted: it closes the block before its first
// character. A TEXT line opens the block after it has been written.
#pragma once

#include <cstddef>

#include "format/formatter_state.h"
#include "format/dbase/line_key.h"
#include "format/run_options.h"

namespace marqueth {

// True when either switch asks for a conversion at all.
inline bool converts_case(const RunOptions& options) {
  return options.to_upper != 0 || options.to_lower != 0;
}

// Before the first character of a line that is formatted: the equals-sign
// and string states start afresh, and an ENDTEXT line closes the block.
void before_line(const LineKey& key, FormatterState& state);

// Converts the line's next `length` characters, `text`, which the caller
// has copied into `copy` (a buffer with LOAD_SLACK spare bytes, which may
// be `text` itself), keeping the equals-sign and string states as they
// pass. They are read from `text`, so that the copy just stored is not
// read back.
void convert_case(char* copy, const char* text, size_t length, const LineKey& key,
                  const RunOptions& options, FormatterState& state);

// After the line has been written: a TEXT line opens a TEXT block.
void after_line(const LineKey& key, FormatterState& state);

}  // namespace marqueth
