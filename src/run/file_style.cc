#include "run/file_style.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "format/formatter_state.h"
#include "format/harbour/house_style_reading.h"
#include "format/leading_blanks.h"
#include "platform/platform.h"

namespace marqueth {

namespace {

constexpr HouseStyle DEFAULT_STYLE{
    INDENT_STEP,
    BODIES_INDENTED,
    RETURN_AT_BODY,
    CASE_AT_OPENER,
    DECLARATIONS_AT_BODY,
    CLOSER_WITH_BODY,
    COMMENTS_AT_CODE,
    DIRECTIVES_AT_ZERO,
    SECTIONS_WITH_MEMBERS,
    INDENT_WITH_SPACES,
    DEFAULT_TAB_WIDTH,
    {},
    1,
    LINE_COLUMNS_PLACED,
    STATED_ONE_STEP,
    STATED_ONE_STEP,
    STATED_ONE_STEP,
    STATED_NO_STEP,
    IF_CODE_FLAT,
    ENDCLASS_AT_CLASS,
    STATED_NO_OFFSET,
};

// Whether `style` states every aspect, so that nothing is left to read.
bool states_everything(const HouseStyle& style) {
  return style.step != 0 && style.routine_bodies != 0 && style.return_column != 0 &&
         style.case_column != 0 && style.declaration_column != 0 && style.closer_column != 0 &&
         style.comment_column != 0 && style.directive_column != 0 && style.section_column != 0 &&
         style.endclass_column != 0 && style.conditional_code != 0 && style.indent_style != 0 &&
         style.commands_set != 0;
}

// The doubts of the aspects that `stated` states, which are not read.
void forget_stated(const HouseStyle& stated, HouseStyle& doubts) {
  for (int HouseStyle::*field :
       {&HouseStyle::routine_bodies, &HouseStyle::return_column, &HouseStyle::case_column,
        &HouseStyle::declaration_column, &HouseStyle::closer_column, &HouseStyle::comment_column,
        &HouseStyle::directive_column, &HouseStyle::section_column, &HouseStyle::endclass_column,
        &HouseStyle::conditional_code}) {
    if (stated.*field != 0) doubts.*field = 0;
  }
  if (stated.step != 0) doubts.step = 0;
}

}  // namespace

bool style_left_to_read(const RunOptions& options) {
  return options.dialect == DIALECT_HARBOUR && !states_everything(options.style);
}

HouseStyle read_file_style(TextRun& run, int fd, int64_t tab_width, const CommandBlocks& commands,
                           HouseStyle* doubts) {
  char* sample = run.style_sample;
  constexpr size_t SAMPLE_SIZE = sizeof run.style_sample;
  size_t got = 0;
  while (got < SAMPLE_SIZE) {
    Transfer read = read_at(fd, sample + got, SAMPLE_SIZE - got, static_cast<int64_t>(got));
    if (failed(read.error)) return HouseStyle{};
    if (read.bytes == 0) break;
    got += read.bytes;
  }
  // A sample cut inside a line ends at the line before.
  if (got == SAMPLE_SIZE) {
    while (got > 0 && sample[got - 1] != '\n') --got;
  }
  return read_house_style(run.style_reader, sample, got, tab_width, &commands, doubts);
}

RunOptions with_tab_width_given(RunOptions options) {
  // A tab is as wide as the step given, where its own width is not: the
  // file cannot show either.
  if (options.dialect == DIALECT_HARBOUR && options.style.tab_width == 0) {
    options.style.tab_width = options.style.step;
  }
  return options;
}

int64_t counted_tab_width(const RunOptions& options) {
  return options.style.tab_width > 0 ? options.style.tab_width : DEFAULT_TAB_WIDTH;
}

RunOptions options_with_file_style(TextRun& run, RunOptions options, int fd, HouseStyle* doubts) {
  if (doubts != nullptr) *doubts = HouseStyle{};
  options = with_tab_width_given(options);
  if (!style_left_to_read(options)) return options;
  // Stated command blocks are opened as the text is read, as they are
  // where it is read beside its formatting.
  HouseStyle shown =
      read_file_style(run, fd, counted_tab_width(options), options.style.commands, doubts);
  if (doubts != nullptr) forget_stated(options.style, *doubts);
  options.style = merge_styles(options.style, shown);
  return options;
}

HouseStyle style_in_use(const RunOptions& options) {
  HouseStyle style = merge_styles(options.style, DEFAULT_STYLE);
  // A step leaves the offsets to what is stated beside it (merge_styles),
  // so those it leaves unset take the default here.
  for (int64_t HouseStyle::*field : {&HouseStyle::for_offset, &HouseStyle::branch_offset,
                                     &HouseStyle::body_offset, &HouseStyle::minority_step}) {
    if (style.*field == 0) style.*field = DEFAULT_STYLE.*field;
  }
  // In tabs a level is one tab where no step is given or read.
  if (style.indent_style == INDENT_WITH_TABS && options.style.step == 0) {
    style.step = style.tab_width;
  }
  return style;
}

}  // namespace marqueth
