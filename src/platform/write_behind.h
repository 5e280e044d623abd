// The writer thread: a WriteBehind (text_writer.h) that writes a
// TextWriter's full buffers on a thread of its own while the line loop
// fills the other one, so that formatting and the system's copying of the
// text overlap. One write is in flight at a time, at the offset it was
// handed, with pwrite. A run opens one and keeps it for all its files.
// Once the thread is made, at the first full buffer handed over, it makes
// every pwrite of the run and nothing else, so that a failed call is the
// file's. A text that
// fits one buffer, and every one where no thread can be made, is written at
// once by the caller's thread.
// All signals are blocked in the thread, so that handlers run in the main
// one.
#pragma once

#include "textio/text_writer.h"

namespace marqueth {

// A writer thread for a run; nullptr where the text is written by the line
// loop's own thread (Windows, or no memory for it).
WriteBehind* open_writer_thread();

// Ends the thread of `writing` (after its last finish) and frees it;
// nothing for nullptr.
void close_writer_thread(WriteBehind* writing);

}  // namespace marqueth
