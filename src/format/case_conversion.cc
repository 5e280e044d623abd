#include "format/case_conversion.h"

#include <cstring>

#include "scan/byte_scan.h"

namespace marqueth {

size_t convertible_prefix(const char* text, size_t length, const LineKey& key,
                          const RunOptions& options, FormatterState& state) {
  if (length == 0) return 0;
  if (key.kind == KEY_ENDTEXT) state.in_text_block = 0;
  if (state.after_equals != 0) return 0;
  const void* equals = std::memchr(text, '=', length);
  size_t before_equals = length;
  if (equals != nullptr) {
    before_equals = static_cast<size_t>(static_cast<const char*>(equals) - text);
    state.after_equals = 1;
  }
  if (!converts_case(options) || key.kind == KEY_AT || state.in_text_block != 0) return 0;
  return before_equals;
}

void change_case(char* text, size_t count, const RunOptions& options) {
  // Upper case first and lower case after it leaves lower case.
  flip_case(text, count, options.to_lower != 0 ? 'A' : 'a');
}

char convert_char(char c, const LineKey& key, const RunOptions& options, FormatterState& state) {
  char text[1 + LOAD_SLACK] = {c};
  change_case(text, convertible_prefix(text, 1, key, options, state), options);
  return text[0];
}

void after_line(const LineKey& key, FormatterState& state) {
  if (key.kind == KEY_TEXT) state.in_text_block = 1;
}

}  // namespace marqueth
