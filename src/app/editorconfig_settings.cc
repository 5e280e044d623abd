#include "app/editorconfig_settings.h"

#include <editorconfig/editorconfig.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "format/run_options.h"

namespace marqueth {

namespace {

// A whole number of 1 to LARGEST_INDENT_STEP columns; 0 for anything else.
int64_t read_width(const char* value) {
  char* end = nullptr;
  long width = std::strtol(value, &end, 10);
  if (end == value || *end != 0 || width < 1 || width > LARGEST_INDENT_STEP) return 0;
  return width;
}

// libeditorconfig gives values in lower case.
int read_indent_style(const char* value) {
  if (std::strcmp(value, "space") == 0) return EDITORCONFIG_STYLE_SPACE;
  if (std::strcmp(value, "tab") == 0) return EDITORCONFIG_STYLE_TAB;
  return EDITORCONFIG_STYLE_UNSET;
}

int read_end_of_line(const char* value) {
  if (std::strcmp(value, "lf") == 0) return EDITORCONFIG_EOL_LF;
  if (std::strcmp(value, "crlf") == 0) return EDITORCONFIG_EOL_CRLF;
  if (std::strcmp(value, "cr") == 0) return EDITORCONFIG_EOL_CR;
  return EDITORCONFIG_EOL_UNSET;
}

void take_property(const char* name, const char* value, EditorConfigSettings& settings) {
  if (std::strcmp(name, "indent_size") == 0) settings.indent_size = read_width(value);
  if (std::strcmp(name, "indent_style") == 0) settings.indent_style = read_indent_style(value);
  if (std::strcmp(name, "tab_width") == 0) settings.tab_width = read_width(value);
  if (std::strcmp(name, "end_of_line") == 0) settings.end_of_line = read_end_of_line(value);
}

EditorConfigSettings settings_of(editorconfig_handle handle) {
  EditorConfigSettings settings{};
  int count = editorconfig_handle_get_name_value_count(handle);
  for (int index = 0; index < count; ++index) {
    const char* name = nullptr;
    const char* value = nullptr;
    editorconfig_handle_get_name_value(handle, index, &name, &value);
    if (name != nullptr && value != nullptr) take_property(name, value, settings);
  }
  return settings;
}

}  // namespace

EditorConfigSettings read_editorconfig(const char* file_name) {
  char full_path[PATH_MAX];
  if (realpath(file_name, full_path) == nullptr) return {};
  editorconfig_handle handle = editorconfig_handle_init();
  if (handle == nullptr) return {};
  EditorConfigSettings settings =
      editorconfig_parse(full_path, handle) == 0 ? settings_of(handle) : EditorConfigSettings{};
  editorconfig_handle_destroy(handle);
  return settings;
}

}  // namespace marqueth
