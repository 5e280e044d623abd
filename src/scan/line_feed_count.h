// LineFeedCount: what count_line_feeds (byte_scan.h) finds in a text, the
// line feeds and the CR LF pairs among them, from which the line end that
// a file mostly uses is told.
#pragma once

#include <cstdint>

namespace marqueth {

struct LineFeedCount {
  uint64_t line_feeds;
  uint64_t after_returns;  // the line feeds right after a carriage return
};

}  // namespace marqueth
