// The line end a text file has as a whole, for writing it back with the
// same kind where nothing else is chosen: the one most of its lines end
// with (CR LF where a carriage return stands before the line feed, LF
// alone where none does), and on a tie, as in a file of one kind on each
// side, the one its first line ends with. A text with no line feed before
// its end or its Ctrl-Z has no line end to derive and is given LF. The
// file is read with pread, so its offset does not move; a read error ends
// the count where it happens.
#pragma once

#include "textio/text_writer.h"

namespace marqueth {

LineEnd derived_line_end(int fd);

// The same from the counts of a text's line feeds and of those that a
// carriage return stands before, and the line end of its first line where
// it has a line feed.
LineEnd line_end_of_most(uint64_t line_feeds, uint64_t after_returns, LineEnd first);

}  // namespace marqueth
