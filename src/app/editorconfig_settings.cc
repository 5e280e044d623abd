/*
 * Finds the .editorconfig settings that apply to a file name and turns their text into numbers and
 * codes. The name is first made a full path; if no directory above it holds a .editorconfig,
 * libeditorconfig is not asked at all. Otherwise each name and value it reports goes through
 * take_property into one record. A failure on the way is not reported: the caller gets a record
 * with nothing set.
 */
#include "app/editorconfig_settings.h"

#include <editorconfig/editorconfig.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/editorconfig_directories.h"
#include "app/style_options.h"
#include "format/run_options.h"

namespace marqueth {

namespace {

// A whole number of 1 to LARGEST_INDENT_STEP columns; 0 for anything else.
int64_t read_width(const char* value) {
  char* end = nullptr;
  long width = std::strtol(value, &end, 10);
  // "4x" stops at the "x" and is refused; a word such as "tab" has no digits. A number too large
  // for long comes back as LONG_MAX and fails the upper limit.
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

// A list not understood sets nothing.
void read_command_list(const char* value, EditorConfigSettings& settings) {
  // Filled apart from the settings, so that a list that fails halfway leaves them untouched. The
  // word for no blocks skips the reading and stores this empty value; commands_set then tells it
  // from a key that was not given.
  CommandBlocks blocks{};
  if (!is_no_command_blocks(value) && !read_command_blocks(value, blocks)) return;
  settings.commands = blocks;
  settings.commands_set = 1;
}

void take_property(const char* name, const char* value, EditorConfigSettings& settings) {
  if (std::strcmp(name, "indent_size") == 0) settings.indent_size = read_width(value);
  if (std::strcmp(name, "indent_style") == 0) settings.indent_style = read_indent_style(value);
  if (std::strcmp(name, "tab_width") == 0) settings.tab_width = read_width(value);
  if (std::strcmp(name, "end_of_line") == 0) settings.end_of_line = read_end_of_line(value);
  if (std::strcmp(name, "marqueth_command_blocks") == 0) read_command_list(value, settings);
  // A value the key does not take is passed over, as the others are.
  set_style_key(name, value, settings.style);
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

namespace {

// The full path of `file_name`, which need not exist (the name that
// standard input stands for): its directory's full path and its last part.
bool full_path_of(const char* file_name, char (&full_path)[PATH_MAX]) {
  // Also resolves symbolic links, so a linked file gets the settings of the directory its target
  // is in.
  if (realpath(file_name, full_path) != nullptr) return true;
  const char* slash = std::strrchr(file_name, '/');
  const char* base = slash == nullptr ? file_name : slash + 1;
  // An empty name, or one ending in "/", has no last part.
  if (*base == 0) return false;
  char directory[PATH_MAX];
  // "a.prg" gives ".", "/a.prg" gives "/" and "src/a.prg" gives "src". Without the middle case the
  // root would become an empty name, which realpath refuses.
  int length = slash == nullptr     ? std::snprintf(directory, sizeof directory, ".")
               : slash == file_name ? std::snprintf(directory, sizeof directory, "/")
                                    : std::snprintf(directory, sizeof directory, "%.*s",
                                                    static_cast<int>(slash - file_name), file_name);
  if (length < 0 || length >= static_cast<int>(sizeof directory)) return false;
  if (realpath(directory, full_path) == nullptr) return false;
  size_t used = std::strlen(full_path);
  int added = std::snprintf(full_path + used, sizeof full_path - used, "%s%s",
                            used > 0 && full_path[used - 1] == '/' ? "" : "/", base);
  // snprintf returns the length it needed, so a result that reaches the room left means a path cut
  // short.
  return added >= 0 && static_cast<size_t>(added) < sizeof full_path - used;
}

}  // namespace

EditorConfigSettings read_editorconfig(const char* file_name) {
  char full_path[PATH_MAX];
  if (!full_path_of(file_name, full_path)) return {};
  if (no_editorconfig_above(full_path)) return {};
  editorconfig_handle handle = editorconfig_handle_init();
  if (handle == nullptr) return {};
  // The settings are read before the handle is destroyed, since the names and values belong to it.
  EditorConfigSettings settings =
      editorconfig_parse(full_path, handle) == 0 ? settings_of(handle) : EditorConfigSettings{};
  editorconfig_handle_destroy(handle);
  return settings;
}

}  // namespace marqueth
