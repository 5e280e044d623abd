// FormatterState: everything the formatter carries from one line to the
// next. The line loop owns one for the whole run; it starts zero-initialised
// (`FormatterState state{};`) and only format_line and the operations it
// calls change it. Counts and levels are 64-bit, so a file of any length
// reports true numbers. A line that arrives in several pieces is followed
// through `line_stage`, `head` and `key`.
#pragma once

#include <cstdint>

#include "format/harbour_rules.h"
#include "format/line_head.h"
#include "format/line_key.h"

namespace marqueth {

constexpr int64_t INDENT_STEP = 3;

struct BlockCounters {
  int64_t if_count;
  int64_t endif_count;
  int64_t do_while_count;
  int64_t enddo_count;
  int64_t do_case_count;
  int64_t endcase_count;
};

// How far format_line has come with the current line.
enum LineStage : int {
  LINE_START,           // no piece of the line seen yet
  LINE_LEADING_BLANKS,  // skipping the spaces and tabs it starts with
  LINE_HEAD,            // collecting the words of its key
  LINE_BODY,            // key known and indentation written
};

struct FormatterState {
  int64_t block_level;  // indentation in columns of the lines that follow
  int64_t line_indent;  // indentation in columns of the line being written
  int case_seen;        // a CASE or OTHERWISE came since the last DO CASE
  BlockCounters block_counters;
  int in_text_block;  // between a TEXT line and the next ENDTEXT line
  int after_equals;   // per line: an equals sign has been met
  int64_t output_line_count;
  int blank_after;  // per line: a blank line follows it (a closer)

  int line_stage;  // a LineStage
  LineHead head;
  LineKey key;

  HarbourState harbour;  // the harbour dialect's own state
};

}  // namespace marqueth
