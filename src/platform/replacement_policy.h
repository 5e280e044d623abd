// The owner, group and access of the rewritten file, and whether the
// source may be replaced at all, decided from the source's status.
// The rewritten file gets the source's owner and group where the process
// may give them, and the source's permission bits exactly; where the owner
// or the group cannot be kept, only the owner's bits, so that the new file
// is never open to more users than the old one.
#pragma once

#include "platform/platform.h"

namespace marqueth {

// Applies that policy to the open file `fd`, before any text is in it.
// Returns nothing or the failed fchmod.
SystemError give_source_access(int fd, const FileStatus& source);

// False when the caller may not write the source, which is then not
// replaced, as a read-only file is not deleted: for root, a source with no
// write bit at all; for others, one that access(2) says they may not write.
bool caller_may_write(const char* target_name, const FileStatus& source);

}  // namespace marqueth
