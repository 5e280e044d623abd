#include "format/dbase/case_conversion.h"

#include "scan/byte_scan.h"

namespace marqueth {

namespace {

// Goes on with the conversion of text[0, length) from `stop`, where the
// last step stopped: at an equals sign, at a string's start or end, or at
// `length`. Each further step finds the next of them, converting the
// letters before it outside strings. The end of the text and an equals
// sign both end the pass, as one branch: the byte at `length` may be read
// (the text has slack behind it), and it is never taken for a string's
// start or end.
[[gnu::always_inline]] inline void convert_from_stop(char* copy, const char* text, size_t length,
                                                     size_t stop, char first_letter,
                                                     FormatterState& state) {
  for (;;) {
    bool inside = stop < length;
    if (!(inside & (text[stop] != '='))) {
      state.after_equals = inside ? 1 : 0;
      return;
    }
    // A string starts or ends at `stop`.
    state.string_closer = state.string_closer != 0 ? 0 : (text[stop] == '[' ? ']' : text[stop]);
    size_t at = stop + 1;
    if (state.string_closer != 0) {
      stop = at + find_either(text + at, length - at, state.string_closer, '=');
    } else {
      stop = at +
             flip_case_up_to(copy + at, text + at, length - at, first_letter, '=', '"', '\'', '[');
    }
  }
}

}  // namespace

void before_line(const LineKey& key, FormatterState& state) {
  state.after_equals = 0;
  state.string_closer = 0;
  if (key.kind == KEY_ENDTEXT) state.in_text_block = 0;
}

void convert_case_from(char* copy, const char* text, size_t length, size_t stop,
                       const RunOptions& options, FormatterState& state) {
  // Each case has its own copy of the pass, with its letters as constants.
  if (options.to_lower != 0) {
    convert_from_stop(copy, text, length, stop, 'A', state);
  } else {
    convert_from_stop(copy, text, length, stop, 'a', state);
  }
}

void after_line(const LineKey& key, FormatterState& state) {
  if (key.kind == KEY_TEXT) state.in_text_block = 1;
}

}  // namespace marqueth
