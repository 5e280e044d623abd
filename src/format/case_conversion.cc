#include "format/case_conversion.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "textio/byte_scan.h"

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
  bool to_lower = options.to_lower != 0;
  char first = to_lower ? 'A' : 'a';
#ifdef __SSE2__
  const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i before_first = _mm_set1_epi8(static_cast<char>(first - 1));
  const __m128i after_last = _mm_set1_epi8(static_cast<char>(first + 26));
  const __m128i case_bit = _mm_set1_epi8(0x20);
  for (size_t done = 0; done < count; done += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + done));
    // Signed compares: bytes above 127 are negative and never letters.
    __m128i letters =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, before_first), _mm_cmplt_epi8(bytes, after_last));
    size_t left = count - done;
    __m128i in_range =
        _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(left < 16 ? left : 16)));
    bytes = _mm_xor_si128(bytes, _mm_and_si128(_mm_and_si128(letters, in_range), case_bit));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text + done), bytes);
  }
#else
  for (size_t i = 0; i < count; ++i) {
    if (text[i] >= first && text[i] < first + 26) text[i] = static_cast<char>(text[i] ^ 0x20);
  }
#endif
}

void convert_text(char* text, size_t length, const LineKey& key, const RunOptions& options,
                  FormatterState& state) {
  change_case(text, convertible_prefix(text, length, key, options, state), options);
}

char convert_char(char c, const LineKey& key, const RunOptions& options, FormatterState& state) {
  char text[1 + LOAD_SLACK] = {c};
  convert_text(text, 1, key, options, state);
  return text[0];
}

void after_line(const LineKey& key, FormatterState& state) {
  if (key.kind == KEY_TEXT) state.in_text_block = 1;
}

}  // namespace marqueth
