// SystemError: how an operation of the system failed, as one small value
// that every function of src/platform returns and that the layers above
// carry up unchanged (textio, run, rewrite, modes) until src/app turns it
// into a message and an exit status. `code` is the system's own error
// number, 0 where nothing failed: an errno value on POSIX, a Win32 error
// code on Windows (never the C runtime's errno there). `operation` says
// which kind of call failed, for tests and for the fault seam
// (fault_seam.h); the messages show the number only. A value with code 0
// is success whatever its operation.
#pragma once

#include <cstddef>

namespace marqueth {

enum class Operation : unsigned char {
  NONE,
  OPEN,        // opening or making a file, a memory file, a directory
  READ,        // a read of a file's bytes, at its offset or at another
  WRITE,       // a write of a file's bytes
  SEEK,        // moving a descriptor's offset
  TRUNCATE,    // cutting a file to nothing
  SYNC,        // a file's or a directory's sync, with its close
  RENAME,      // a name given to another file, or the replace
  REMOVE,      // a name taken away
  LOCK,        // the directory lock
  STATUS,      // a look at a file's status
  ACCESS,      // giving a file its owner and access
  OPERATIONS,  // not an operation: how many there are (keep it last)
};

// Plain data, so that the records holding one stay plain too (a run's
// buffers are made zeroed by the C allocator): SystemError{} is success.
struct SystemError {
  Operation operation;  // NONE where nothing failed
  int code;             // the system's error number; 0: nothing failed
};

inline SystemError system_error(Operation operation, int code) { return {operation, code}; }

inline bool failed(const SystemError& error) { return error.code != 0; }

// A count of bytes moved, and why the move stopped short where it did.
struct Transfer {
  size_t bytes;
  SystemError error;
};

}  // namespace marqueth
