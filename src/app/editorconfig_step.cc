/*
 * Looks up indent_size for one existing file through libeditorconfig and returns it as a step,
 * with 0 standing for every kind of failure.
 */
#include "app/editorconfig_step.h"

#include <editorconfig/editorconfig.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "format/run_options.h"

namespace marqueth {

namespace {

int64_t indent_size_of(editorconfig_handle handle) {
  int count = editorconfig_handle_get_name_value_count(handle);
  for (int index = 0; index < count; ++index) {
    const char* name = nullptr;
    const char* value = nullptr;
    editorconfig_handle_get_name_value(handle, index, &name, &value);
    if (name == nullptr || value == nullptr || std::strcmp(name, "indent_size") != 0) continue;
    char* end = nullptr;
    long size = std::strtol(value, &end, 10);
    // The first indent_size found settles the result, even a bad one: "tab" has no digits and "4x"
    // has a tail, so both give 0.
    if (end == value || *end != 0 || size < 1 || size > LARGEST_INDENT_STEP) return 0;
    return size;
  }
  return 0;
}

}  // namespace

int64_t editorconfig_indent_step(const char* file_name) {
  char full_path[PATH_MAX];
  // realpath needs the file to exist; a name without one gets 0.
  if (realpath(file_name, full_path) == nullptr) return 0;
  editorconfig_handle handle = editorconfig_handle_init();
  if (handle == nullptr) return 0;
  int64_t step = editorconfig_parse(full_path, handle) == 0 ? indent_size_of(handle) : 0;
  editorconfig_handle_destroy(handle);
  return step;
}

}  // namespace marqueth
