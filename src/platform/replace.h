// Puts the finished temporary file in the source file's place in one step:
// a rename over the source, which replaces it whole, so that at every
// instant the source's name holds either all of the old text or all of the
// new. The source is never deleted first. Where the rename cannot cross
// file systems, the text is copied into a new file beside the source,
// synced, and that file is renamed over the source; "indent.xxx" is then
// still there, for the caller's clean-up to remove. On any failure the
// source is unchanged, the formatted text stays in the temporary file and
// nothing is left beside the source. Just before either rename, the source
// is checked to be the file that was read (check_source_unchanged); where
// it is not, it is left alone and the outcome says so.
#pragma once

#include "platform/platform.h"
#include "platform/temp_file.h"

namespace marqueth {

enum class ReplaceResult : unsigned char {
  REPLACED,
  SOURCE_CHANGED,  // the source is no longer the file read: left alone
  FAILED,          // `error` says why; the source is unchanged
};

struct ReplaceOutcome {
  ReplaceResult result;
  SystemError error;
};

// `source` is the status of the file being replaced, whose owner and access
// a copy beside it gets.
ReplaceOutcome replace_source(TempFile& temp, const char* target_name, const FileStatus& source);

}  // namespace marqueth
