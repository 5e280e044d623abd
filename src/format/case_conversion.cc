/*
 * Changes letter case in place, a run of characters at a time. For each line before_line comes
 * first, then convert_case for its runs in order, then after_line; the FormatterState carries an
 * open string, a passed equals sign and an open text block from one call to the next.
 */
#include "format/case_conversion.h"

#include <cstring>

#include "scan/byte_scan.h"

namespace marqueth {

namespace {

// Converts the letters of text[0, length) that stand outside strings.
void convert_outside_strings(char* text, size_t length, char first_letter, FormatterState& state) {
  // In store 'abc' to x the quote at 6 ends the first stretch; the closer at 10 sets at to 11,
  // where conversion resumes.
  size_t at = 0;
  while (at < length) {
    if (state.string_closer != 0) {
      const void* closer = std::memchr(text + at, state.string_closer, length - at);
      if (closer == nullptr) return;  // the string goes on
      at = static_cast<size_t>(static_cast<const char*>(closer) - text) + 1;
      state.string_closer = 0;
      continue;
    }
    size_t opener = at + find_any_of(text + at, length - at, '"', '\'', '[', '[');
    flip_case(text + at, opener - at, first_letter);
    // Must come before the next line, which would otherwise take text[length] for an opener.
    if (opener == length) return;
    state.string_closer = text[opener] == '[' ? ']' : text[opener];
    at = opener + 1;
  }
}

}  // namespace

void before_line(const LineKey& key, FormatterState& state) {
  state.after_equals = 0;
  state.string_closer = 0;
  if (key.kind == KEY_ENDTEXT) state.in_text_block = 0;
}

void convert_case(char* text, size_t length, const LineKey& key, const RunOptions& options,
                  FormatterState& state) {
  if (!converts_case(options) || key.kind == KEY_AT || state.in_text_block != 0) return;
  if (state.after_equals != 0) return;
  const void* equals = std::memchr(text, '=', length);
  size_t before_equals = length;
  if (equals != nullptr) {
    before_equals = static_cast<size_t>(static_cast<const char*>(equals) - text);
    state.after_equals = 1;
  }
  // Upper case first and lower case after it leaves lower case.
  convert_outside_strings(text, before_equals, options.to_lower != 0 ? 'A' : 'a', state);
}

void after_line(const LineKey& key, FormatterState& state) {
  if (key.kind == KEY_TEXT) state.in_text_block = 1;
}

}  // namespace marqueth
