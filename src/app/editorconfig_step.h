// The indentation step that an .editorconfig gives a file: the indent_size
// of the sections that match it, found by libeditorconfig from the file's
// directory up. 0 where none applies, where indent_size is "tab" or out of
// range, or where the file's full path or its .editorconfig files cannot
// be read: the caller's default stands then.
#pragma once

#include <cstdint>

namespace marqueth {

int64_t editorconfig_indent_step(const char* file_name);

}  // namespace marqueth
