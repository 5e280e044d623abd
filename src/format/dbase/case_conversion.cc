#include "format/dbase/case_conversion.h"

#include "scan/byte_scan.h"

namespace marqueth {

namespace {

// Converts the letters of text[0, length) that stand outside strings and
// before the line's first equals sign into `copy`, in one pass: each step
// finds the next equals sign or string start (or, inside a string, its
// end). The end of the text and an equals sign both end the pass, as one
// branch: the byte at `length` may be read (the text has slack behind it),
// and it is never taken for a string's start or end.
[[gnu::always_inline]] inline void convert_outside_strings(char* copy, const char* text,
                                                           size_t length, char first_letter,
                                                           FormatterState& state) {
  size_t at = 0;
  for (;;) {
    size_t stop;
    if (state.string_closer != 0) {
      stop = at + find_either(text + at, length - at, state.string_closer, '=');
    } else {
      stop = at +
             flip_case_up_to(copy + at, text + at, length - at, first_letter, '=', '"', '\'', '[');
    }
    bool inside = stop < length;
    if (!(inside & (text[stop] != '='))) {
      state.after_equals = inside ? 1 : 0;
      return;
    }
    // A string starts or ends at `stop`.
    state.string_closer = state.string_closer != 0 ? 0 : (text[stop] == '[' ? ']' : text[stop]);
    at = stop + 1;
  }
}

}  // namespace

void before_line(const LineKey& key, FormatterState& state) {
  state.after_equals = 0;
  state.string_closer = 0;
  if (key.kind == KEY_ENDTEXT) state.in_text_block = 0;
}

void convert_case(char* copy, const char* text, size_t length, const LineKey& key,
                  const RunOptions& options, FormatterState& state) {
  if (!converts_case(options) || key.kind == KEY_AT || state.in_text_block != 0) return;
  if (state.after_equals != 0) return;
  // Upper case first and lower case after it leaves lower case. Each case
  // has its own copy of the pass, with its letters as constants.
  if (options.to_lower != 0) {
    convert_outside_strings(copy, text, length, 'A', state);
  } else {
    convert_outside_strings(copy, text, length, 'a', state);
  }
}

void after_line(const LineKey& key, FormatterState& state) {
  if (key.kind == KEY_TEXT) state.in_text_block = 1;
}

}  // namespace marqueth
