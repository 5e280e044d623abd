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

#include "format/dbase/line_key.h"
#include "format/formatter_state.h"
#include "format/run_options.h"
#include "scan/byte_scan.h"

namespace marqueth {

// True when either switch asks for a conversion at all.
inline bool converts_case(const RunOptions& options) {
  return options.to_upper != 0 || options.to_lower != 0;
}

// Before the first character of a line that is formatted: the equals-sign
// and string states start afresh, and an ENDTEXT line closes the block.
void before_line(const LineKey& key, FormatterState& state);

// The rest of convert_case on text[0, length) from `stop`, where its first
// step stopped: an equals sign, a string's start or end, or `length`.
void convert_case_from(char* copy, const char* text, size_t length, size_t stop,
                       const RunOptions& options, FormatterState& state);

// Converts the line's next `length` characters, `text`, which the caller
// has copied into `copy` (a buffer with LOAD_SLACK spare bytes, which may
// be `text` itself), keeping the equals-sign and string states as they
// pass. They are read from `text`, so that the copy just stored is not
// read back. The first step is inline, in the line loop: most lines end
// before any equals sign or string, and then a call would cost as much as
// the step itself.
[[gnu::always_inline]] inline void convert_case(char* copy, const char* text, size_t length,
                                                const LineKey& key, const RunOptions& options,
                                                FormatterState& state) {
  if (!converts_case(options) || key.kind == KEY_AT || state.in_text_block != 0) return;
  if (state.after_equals != 0) return;
  size_t stop;
  if (state.string_closer != 0) {
    stop = find_either(text, length, state.string_closer, '=');
  } else {
    // Upper case first and lower case after it leaves lower case.
    char first_letter = options.to_lower != 0 ? 'A' : 'a';
    stop = flip_case_up_to(copy, text, length, first_letter, '=', '"', '\'', '[');
    if (stop == length) return;
    // The next most common end: the line's first equals sign.
    if (text[stop] == '=') {
      state.after_equals = 1;
      return;
    }
  }
  convert_case_from(copy, text, length, stop, options, state);
}

// After the line has been written: a TEXT line opens a TEXT block.
void after_line(const LineKey& key, FormatterState& state);

}  // namespace marqueth
