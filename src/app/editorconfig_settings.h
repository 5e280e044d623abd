// The settings that .editorconfig files give one file: the properties of the
// sections that match it, found by libeditorconfig from the file's
// directory up, as editors find them. A property that is absent, out of
// range or not understood reads as 0 (unset), and so does every property
// where the file's full path or its .editorconfig files cannot be read, and
// always in a build without libeditorconfig: the caller's default stands.
// Besides the usual properties, marqueth_command_blocks gives the harbour
// dialect's command blocks, as --command-blocks= does, and a marqueth_ key
// for each other aspect of a house style gives it as its option does
// ("marqueth_case_column = indented": style_options.h).
#pragma once

#include <cstdint>

#include "run/run_settings.h"
#include "format/run_options.h"

namespace marqueth {

enum EditorConfigIndentStyle : int {
  EDITORCONFIG_STYLE_UNSET,
  EDITORCONFIG_STYLE_SPACE,
  EDITORCONFIG_STYLE_TAB,
};

enum EditorConfigEndOfLine : int {
  EDITORCONFIG_EOL_UNSET,
  EDITORCONFIG_EOL_LF,
  EDITORCONFIG_EOL_CRLF,
  EDITORCONFIG_EOL_CR,
};

struct EditorConfigSettings {
  int64_t indent_size;  // 1 to LARGEST_INDENT_STEP; "tab" reads as unset
  int indent_style;     // an EditorConfigIndentStyle
  int64_t tab_width;    // 1 to LARGEST_INDENT_STEP
  int end_of_line;      // an EditorConfigEndOfLine
  // marqueth_command_blocks: a list of pairs or "none" (commands_set 1).
  CommandBlocks commands;
  int commands_set;
  // The marqueth_ keys of the other aspects (style_options.h); a value not
  // taken leaves its aspect unset. Its step, indent style, tab width and
  // command blocks stay unset: the fields above carry them.
  HouseStyle style;
};

EditorConfigSettings read_editorconfig(const char* file_name);

// `options` with what `config` gives where they give nothing, in the
// harbour dialect: the step ("--indent="), the indent style
// ("--indent-style="), the tab width ("--tab-width="), the command blocks
// ("--command-blocks=") and each aspect of the marqueth_ keys (the routine
// bodies, the columns, the offsets: style_options.h). What they give is
// stated as an option is: the file is not read for it.
RunOptions options_with_editorconfig(RunOptions options, const EditorConfigSettings& config);

// Whether `options` leave something to the .editorconfig files.
bool options_leave_editorconfig(const RunOptions& options);

// The options for the file `file_name`: in the harbour dialect, each
// setting above that was not given is the one its .editorconfig gives, if
// any.
inline RunOptions options_for_file(RunOptions options, const char* file_name) {
  if (!options_leave_editorconfig(options)) return options;
  return options_with_editorconfig(options, read_editorconfig(file_name));
}

// What a run on one file goes by: the long options, and where they leave a
// setting open, the file's own. In the harbour dialect, a step, indent style
// or tab width not given is the .editorconfig's (options_for_file), and line ends not given are its
// `end_of_line` (lf or crlf; cr, which DOS text cannot be written with, is
// passed over), or else the file's own (EOL_DERIVED). The dBase dialect
// writes DOS text unless --eol says otherwise. `file_name` is nullptr for a
// text without a file, which has no .editorconfig.
struct FileSettings {
  RunOptions options;
  RunSettings settings;
};

FileSettings settings_for_file(const RunOptions& options, const RunSettings& settings,
                               const char* file_name);

}  // namespace marqueth
