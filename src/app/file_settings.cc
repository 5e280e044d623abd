/*
 * Settles what one file is run with: a value given as an option wins, a harbour file's
 * .editorconfig fills what is still 0 or unset, and the rest stays open. settings_for_file asks
 * options_leave_editorconfig whether a read is worthwhile, then hands the one result to
 * options_with_editorconfig and eol_of. Both option functions go through for_each_key_field, so
 * they agree on which key fields count.
 */
#include "app/editorconfig_settings.h"
#include "app/style_options.h"

namespace marqueth {

namespace {

// The fields of the aspects that only marqueth_ keys give.
template <typename Apply>
void for_each_key_field(Apply apply) {
  apply(&HouseStyle::routine_bodies);
  for (const StyleAspect& aspect : STYLE_ASPECTS) apply(aspect.field);
  for (const StyleOffset& offset : STYLE_OFFSETS) apply(offset.field);
}

EolChoice eol_of(const EditorConfigSettings& editorconfig) {
  switch (editorconfig.end_of_line) {
    case EDITORCONFIG_EOL_LF:
      return EOL_LF;
    case EDITORCONFIG_EOL_CRLF:
      return EOL_CRLF;
    // Unset and cr both land here, leaving the choice to the source's own text.
    default:
      return EOL_DERIVED;
  }
}

}  // namespace

RunOptions options_with_editorconfig(RunOptions options, const EditorConfigSettings& config) {
  if (options.dialect != DIALECT_HARBOUR) return options;
  HouseStyle& style = options.style;
  // With --indent=4 and indent_size 2 the step stays 4; with no option it becomes 2; with neither
  // it stays 0.
  if (style.step == 0) style.step = config.indent_size;
  if (style.indent_style == INDENT_STYLE_UNSET) {
    style.indent_style = config.indent_style == EDITORCONFIG_STYLE_TAB     ? INDENT_WITH_TABS
                         : config.indent_style == EDITORCONFIG_STYLE_SPACE ? INDENT_WITH_SPACES
                                                                           : INDENT_STYLE_UNSET;
  }
  if (style.tab_width == 0) style.tab_width = config.tab_width;
  // The flag decides, not the list, because "none" is also a given value.
  if (style.commands_set == 0 && config.commands_set != 0) {
    style.commands = config.commands;
    style.commands_set = 1;
  }
  // Each on its own: an option wins over its key alone.
  for_each_key_field([&](auto field) {
    if (style.*field == 0) style.*field = config.style.*field;
  });
  return options;
}

bool options_leave_editorconfig(const RunOptions& options) {
  if (options.dialect != DIALECT_HARBOUR) return false;
  const HouseStyle& style = options.style;
  // Must test the same fields options_with_editorconfig fills; one missed here could go unread
  // when all others are given.
  bool leaves = style.step == 0 || style.indent_style == INDENT_STYLE_UNSET ||
                style.tab_width == 0 || style.commands_set == 0;
  for_each_key_field([&](auto field) { leaves = leaves || style.*field == 0; });
  return leaves;
}

FileSettings settings_for_file(const RunOptions& options, const RunSettings& settings,
                               const char* file_name) {
  FileSettings chosen{options, settings};
  if (options.dialect != DIALECT_HARBOUR) {
    if (chosen.settings.eol == EOL_UNSET) chosen.settings.eol = EOL_CRLF;
    return chosen;
  }
  bool wants_eol = settings.eol == EOL_UNSET;
  // An open line end alone is enough to need the read.
  if (!options_leave_editorconfig(options) && !wants_eol) return chosen;
  // The .editorconfig files are read once for all.
  EditorConfigSettings editorconfig =
      file_name == nullptr ? EditorConfigSettings{} : read_editorconfig(file_name);
  chosen.options = options_with_editorconfig(options, editorconfig);
  if (wants_eol) chosen.settings.eol = eol_of(editorconfig);
  return chosen;
}

}  // namespace marqueth
