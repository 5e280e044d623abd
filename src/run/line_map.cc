/*
 * Turns a count into one byte or nine: 254 stays one byte, while 300 becomes 255, 44, 1 and six
 * zeros.
 */
#include "run/line_map.h"

namespace marqueth {

void note_mapped_line(TextWriter& map, int64_t output_lines) {
  if (output_lines >= 0 && output_lines < LINE_MAP_ESCAPE) {
    put_char(map, static_cast<char>(output_lines));
    return;
  }
  put_char(map, static_cast<char>(LINE_MAP_ESCAPE));
  // A negative count takes the long form too, as zero.
  uint64_t count = output_lines < 0 ? 0 : static_cast<uint64_t>(output_lines);
  for (int byte = 0; byte < 8; ++byte)
    put_char(map, static_cast<char>((count >> (8 * byte)) & 0xFF));
}

}  // namespace marqueth
