// The indentation step that an .editorconfig gives a file: the indent_size
// of the sections that match it, found by libeditorconfig from the file's
// directory up. 0 where none applies, where indent_size is "tab" or out of
// range (1 to LARGEST_INDENT_STEP), where the file's full path or its
// .editorconfig files cannot be read, and always in a build without
// libeditorconfig: the caller's default stands then.
#pragma once

#include <cstdint>

#include "format/run_options.h"

namespace marqueth {

int64_t editorconfig_indent_step(const char* file_name);

// The options for the file `file_name`: in the harbour dialect, where
// "--indent=" was not given, with the step its .editorconfig gives.
inline RunOptions options_for_file(RunOptions options, const char* file_name) {
  if (options.dialect == DIALECT_HARBOUR && options.indent_step == 0) {
    options.indent_step = editorconfig_indent_step(file_name);
  }
  return options;
}

}  // namespace marqueth
