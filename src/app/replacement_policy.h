// The access of the rewritten file, decided from the source's status.
#pragma once

#include <sys/stat.h>

namespace marqueth {

// The mode of the rewritten file: what a new file gets under the umask, but
// never an access that the source did not grant.
mode_t replacement_mode(mode_t source_mode);

}  // namespace marqueth
