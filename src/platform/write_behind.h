// The writer thread: a WriteBehind (text_writer.h) that writes a
// TextWriter's full buffers on a thread of its own while the line loop
// fills the other one, so that formatting and the system's copying of the
// text overlap. One write is in flight at a time, at the offset it was
// handed, with pwrite. Once the thread is made, at the first full buffer
// handed over, it makes every pwrite of the program and nothing else, so
// that a failed call is the file's; it stays for later files. A text that
// fits one buffer, and every one where no thread can be made, is written at
// once by the caller's thread.
// All signals are blocked in the thread, so that handlers run in the main
// one.
#pragma once

#include "textio/text_writer.h"

namespace marqueth {

// The one writer thread of the program; nullptr where the text is written
// by the line loop's own thread (Windows).
WriteBehind* writer_thread();

}  // namespace marqueth
