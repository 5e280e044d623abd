// FormatterState: everything the formatter carries from one line to the
// next: the counts both dialects keep, and the dBase dialect's own fields. The line loop owns one
// for the whole run; it starts zero-initialised
// (`FormatterState state{};`) and only format_line and the operations it
// calls change it. Counts and levels are 64-bit, so a file of any length
// reports true numbers.
#pragma once

#include <cstdint>

#include "format/block_diagnostics.h"

namespace marqueth {

struct HarbourState;
struct StyleReading;

constexpr int64_t INDENT_STEP = 3;
// The most indentation written on a line; `block_level` itself goes on.
constexpr int64_t MAX_INDENT = 240;

struct BlockCounters {
  int64_t if_count;
  int64_t endif_count;
  int64_t do_while_count;
  int64_t enddo_count;
  int64_t do_case_count;
  int64_t endcase_count;
};

struct FormatterState {
  int64_t block_level;  // indentation in columns of the lines that follow
  int64_t line_indent;  // indentation in columns of the line being written
  int case_seen;        // a CASE or OTHERWISE came since the last DO CASE
  BlockCounters block_counters;
  int in_text_block;   // between a TEXT line and the next ENDTEXT line
  int after_equals;    // per line: an equals sign has been met
  char string_closer;  // per line: the character that ends the open string, or 0
  int64_t output_line_count;
  int blank_after;  // per line: a blank line follows it (a closer)

  BlockDiagnostics* diagnostics;  // where block problems are noted; nullptr: not looked for
  // Where the harbour dialect's lines are counted for the house style they
  // show (house_style_reading.h) as they are formatted; nullptr: they are not.
  StyleReading* style_reading;

  // The harbour dialect's own state (harbour_state.h), in a harbour text;
  // nullptr in a dBase one, which never builds it.
  HarbourState* harbour;
};

}  // namespace marqueth
