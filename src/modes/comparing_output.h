// The output of --check: the formatted text is not kept but compared, part
// by part as the writer hands its buffers over, with the file's own bytes
// at the same offsets. The file is read once more, in the writer's steps,
// and nothing is written anywhere. A text handed over again from its start
// (formatted once more in the file's own house style) is compared afresh.
#pragma once

#include <cstdint>

#include "textio/text_writer.h"

namespace marqueth {

constexpr size_t COMPARE_CHUNK = 64 * 1024;

struct ComparingOutput {
  WriteBehind behind;  // handed to the writer (write_behind); first, so it finds the rest
  int source_fd;
  bool differs;       // a byte of the formatted text is not the file's
  SystemError error;  // of a failed read of the file
  char chunk[COMPARE_CHUNK];
};

void open_comparing_output(ComparingOutput& output, int source_fd);

// After the writer is flushed, with the count of bytes it wrote: whether
// the formatted text is the file's whole text. Nothing, or the failed read.
SystemError compared_same(ComparingOutput& output, uint64_t written, bool& same);

}  // namespace marqueth
