#include "format/case_conversion.h"

#include <cstring>

namespace marqueth {

namespace {

struct CaseTable {
  unsigned char to[256];
  constexpr CaseTable(bool upper) : to() {
    for (int c = 0; c < 256; ++c) to[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) {
      if (upper) {
        to[c] = static_cast<unsigned char>(c - 'a' + 'A');
      } else {
        to[c - 'a' + 'A'] = static_cast<unsigned char>(c);
      }
    }
  }
};

constexpr CaseTable UPPER_TABLE(true);
constexpr CaseTable LOWER_TABLE(false);

}  // namespace

void convert_text(char* text, size_t length, const LineKey& key, const RunOptions& options,
                  FormatterState& state) {
  if (length == 0) return;
  if (key.kind == KEY_ENDTEXT) state.in_text_block = 0;
  if (state.after_equals != 0) return;
  const void* equals = std::memchr(text, '=', length);
  size_t before_equals = length;
  if (equals != nullptr) {
    before_equals = static_cast<size_t>(static_cast<const char*>(equals) - text);
    state.after_equals = 1;
  }
  if (!converts_case(options) || key.kind == KEY_AT || state.in_text_block != 0) return;
  // Upper case first and lower case after it leaves lower case: one table.
  const CaseTable& table = options.to_lower != 0 ? LOWER_TABLE : UPPER_TABLE;
  for (size_t i = 0; i < before_equals; ++i) {
    text[i] = static_cast<char>(table.to[static_cast<unsigned char>(text[i])]);
  }
}

char convert_char(char c, const LineKey& key, const RunOptions& options, FormatterState& state) {
  convert_text(&c, 1, key, options, state);
  return c;
}

void after_line(const LineKey& key, FormatterState& state) {
  if (key.kind == KEY_TEXT) state.in_text_block = 1;
}

}  // namespace marqueth
