// The line end a DOS or Unix text file's first line has, for writing the
// formatted text back with the same kind: CR LF when the byte before the
// first line feed is a carriage return, LF alone when it is not. A text
// with no line feed before its end or its Ctrl-Z has no line end to keep
// and is given CR LF, the DOS default. The file is read with pread, so its
// offset does not move; a read error counts as the end of the text.
#pragma once

#include "textio/text_writer.h"

namespace marqueth {

LineEnd first_line_end(int fd);

}  // namespace marqueth
