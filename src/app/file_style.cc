#include "app/file_style.h"

#include <cstddef>
#include <cstdint>

#include "app/platform.h"
#include "format/formatter_state.h"
#include "format/house_style_reading.h"

namespace marqueth {

namespace {

// The sample, outside the stack: room for the counted bytes and the
// carriage returns among them.
char sample[2 * HOUSE_STYLE_SAMPLE_BYTES];

constexpr HouseStyle DEFAULT_STYLE{
    INDENT_STEP,      BODIES_INDENTED,      RETURN_AT_BODY,
    CASE_AT_OPENER,   DECLARATIONS_AT_BODY, CLOSER_WITH_BODY,
    COMMENTS_AT_CODE, DIRECTIVES_AT_ZERO,   SECTIONS_WITH_MEMBERS,
};

// Whether `style` states every aspect, so that nothing is left to read.
bool states_everything(const HouseStyle& style) {
  return style.step != 0 && style.routine_bodies != 0 && style.return_column != 0 &&
         style.case_column != 0 && style.declaration_column != 0 && style.closer_column != 0 &&
         style.comment_column != 0 && style.directive_column != 0 && style.section_column != 0;
}

}  // namespace

bool style_left_to_read(const RunOptions& options) {
  return options.dialect == DIALECT_HARBOUR && !states_everything(options.style);
}

HouseStyle read_file_style(int fd) {
  size_t got = 0;
  while (got < sizeof sample) {
    int64_t read = read_at(fd, sample + got, sizeof sample - got, static_cast<int64_t>(got));
    if (read < 0) return HouseStyle{};
    if (read == 0) break;
    got += static_cast<size_t>(read);
  }
  // A sample cut inside a line ends at the line before.
  if (got == sizeof sample) {
    while (got > 0 && sample[got - 1] != '\n') --got;
  }
  return read_house_style(sample, got);
}

RunOptions options_with_file_style(RunOptions options, int fd) {
  if (!style_left_to_read(options)) return options;
  options.style = merge_styles(options.style, read_file_style(fd));
  return options;
}

HouseStyle style_in_use(const RunOptions& options) {
  return merge_styles(options.style, DEFAULT_STYLE);
}

}  // namespace marqueth
