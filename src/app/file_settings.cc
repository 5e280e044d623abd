/*
 * Derives one file's options and settings from those of the run. The run's records are copied, so
 * what one file's .editorconfig says does not carry over to the next file.
 */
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
    // Outside the Harbour dialect, an unset line end is settled without reading any .editorconfig.
    if (chosen.settings.eol == EOL_UNSET) chosen.settings.eol = EOL_CRLF;
    return chosen;
  }
  bool wants_eol = settings.eol == EOL_UNSET;
  if (!options_leave_editorconfig(options) && !wants_eol) return chosen;
  // The .editorconfig files are read once for all.
  EditorConfigSettings editorconfig =
      file_name == nullptr ? EditorConfigSettings{} : read_editorconfig(file_name);
  chosen.options = options_with_editorconfig(options, editorconfig);
  // A line end already chosen for the run wins over end_of_line.
  if (wants_eol) chosen.settings.eol = eol_of(editorconfig);
  return chosen;
}

}  // namespace marqueth
