// The reader thread: a ReadAhead (line_reader.h) that reads the next part
// of the source with pread on a thread of its own while the line loop works
// on the part before, so that formatting and the system's copying of the
// text overlap. One read is in flight at a time. A run opens one and keeps
// it for all its files; the thread is made at the first part read ahead,
// once a file has filled the reader's buffer; from then on it makes the
// run's reads of the source but the first one of each file, and nothing
// else, so that a failed pread is the source's. Where no thread can be
// made, each read is made at once by the caller's thread. All signals are
// blocked in the thread, so that handlers run in the main one.
#pragma once

#include "textio/line_reader.h"

namespace marqueth {

// A reader thread for a run; nullptr where the line loop's own thread reads
// the source (Windows, or no memory for it).
ReadAhead* open_reader_thread();

// Ends the thread of `reading` (no read may be in flight) and frees it;
// nothing for nullptr.
void close_reader_thread(ReadAhead* reading);

}  // namespace marqueth
