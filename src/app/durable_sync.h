// Syncing what a run wrote: a file's data before it takes the source's
// place. Returns 0 or an errno value.
#pragma once

namespace marqueth {

// Syncs the file and closes it; `fd` is -1 afterwards, whatever happened.
int sync_and_close(int& fd);

}  // namespace marqueth
