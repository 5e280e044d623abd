#include "format/case_conversion.h"

#include <cstring>

#include "scan/byte_scan.h"

namespace marqueth {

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
  flip_case(text, before_equals, options.to_lower != 0 ? 'A' : 'a');
}

void after_line(const LineKey& key, FormatterState& state) {
  if (key.kind == KEY_TEXT) state.in_text_block = 1;
}

}  // namespace marqueth
