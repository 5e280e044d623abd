#include "app/editorconfig_settings.h"

namespace marqueth {

namespace {

EolChoice eol_of(const EditorConfigSettings& editorconfig) {
  switch (editorconfig.end_of_line) {
    case EDITORCONFIG_EOL_LF:
      return EOL_LF;
    case EDITORCONFIG_EOL_CRLF:
      return EOL_CRLF;
    default:
      return EOL_DERIVED;
  }
}

}  // namespace

FileSettings settings_for_file(const RunOptions& options, const RunSettings& settings,
                               const char* file_name) {
  FileSettings chosen{options, settings};
  if (options.dialect != DIALECT_HARBOUR) {
    if (chosen.settings.eol == EOL_UNSET) chosen.settings.eol = EOL_CRLF;
    return chosen;
  }
  bool wants_step = options.indent_step == 0;
  bool wants_eol = settings.eol == EOL_UNSET;
  if (!wants_step && !wants_eol) return chosen;
  // The .editorconfig files are read once for both.
  EditorConfigSettings editorconfig =
      file_name == nullptr ? EditorConfigSettings{} : read_editorconfig(file_name);
  if (wants_step) chosen.options.indent_step = editorconfig.indent_size;
  if (wants_eol) chosen.settings.eol = eol_of(editorconfig);
  return chosen;
}

}  // namespace marqueth
