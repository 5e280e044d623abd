// What the process needs before it touches a file: SIGPIPE and SIGXFSZ
// ignored, so that a reader of standard output that goes away costs only
// the screen output and a file-size limit (ulimit -f) makes the write fail
// with EFBIG instead of killing the run with "indent.xxx" left behind; and
// descriptors 0, 1 and 2 open, /dev/null on each that is closed, so that the
// lock or "indent.xxx" never gets one of them and the banner never lands in
// a file. False when a closed one could not be filled: the run must not
// start then, and there is nowhere to say so.
#pragma once

namespace marqueth {

bool prepare_process();

// The command line as UTF-8 texts: `arguments` as they are where the
// system passes them so, or the system's own wide command line converted;
// `count` is set to their number. Valid until the process ends.
const char* const* program_arguments(int& count, const char* const* arguments);

}  // namespace marqueth
