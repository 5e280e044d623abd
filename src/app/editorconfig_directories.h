// Which directories hold no .editorconfig, for the file names of a run.
// libeditorconfig opens a .editorconfig in every directory from a file's own
// up to the root, for every file it is asked about; in a run over a tree
// most files share their directories, and most trees hold no .editorconfig
// at all. `no_editorconfig_above` tells, from a file's full path, that none
// of those directories holds one, so that the caller need not ask
// libeditorconfig; where it cannot tell (a .editorconfig opens, or the path
// is not a full one) it says false and the caller asks as before. The
// directories found bare are kept for the rest of the process (the driver
// asks from one thread; the workers of a run are processes, each with its
// own), so a .editorconfig made in one of them while the run goes on is seen
// only by later runs of the program.
#pragma once

namespace marqueth {

bool no_editorconfig_above(const char* full_path);

}  // namespace marqueth
