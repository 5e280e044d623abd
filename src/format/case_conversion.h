// Letter case conversion under "-C" (to_upper) and "-c" (to_lower). Letters
// stay as they are inside a TEXT block, on lines whose key is "@ ", and from
// the first equals sign of a line on. Only the 26 ASCII letters of each case
// change. With both switches the result is lower case. The ENDTEXT line is
// converted: it closes the block before its first character. A TEXT line is
// converted unless a block is already open; the block opens after it.
#pragma once

#include <cstddef>

#include "format/formatter_state.h"
#include "format/line_key.h"
#include "format/run_options.h"

namespace marqueth {

// True when either switch asks for a conversion at all.
inline bool converts_case(const RunOptions& options) {
  return options.to_upper != 0 || options.to_lower != 0;
}

// Of the next `length` characters of the line, how many from the first on
// take the case change; the rest keep their letters. Keeps the equals-sign
// and TEXT states as the characters pass.
size_t convertible_prefix(const char* text, size_t length, const LineKey& key,
                          const RunOptions& options, FormatterState& state);

// Changes the letters of text[0, count) to the case the switches ask for.
// The text lies in a buffer with LOAD_SLACK spare bytes: the bytes after
// `count` are read and written back unchanged.
void change_case(char* text, size_t count, const RunOptions& options);

// The conversion of the line's next character, one at a time: the same
// rules as convertible_prefix and change_case, which the formatter applies
// to runs of characters.
char convert_char(char c, const LineKey& key, const RunOptions& options, FormatterState& state);

// After the line has been written: a TEXT line opens a TEXT block.
void after_line(const LineKey& key, FormatterState& state);

}  // namespace marqueth
