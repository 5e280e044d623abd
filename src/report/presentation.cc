/*
 * Writes the opening and closing text of a run to the screen writer. show_start chooses between a
 * progress notice and a cleared screen by echo_to_screen, and show_summary makes the same choice
 * for its line count. The block counts come from one of two places, by dialect, but are first
 * brought into one BlockCounters, so that the same three show_pair calls serve both. The harbour
 * dialect then adds the rows of its table. The formatter's state is only read.
 */
#include "report/presentation.h"

#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "format/harbour/harbour_state.h"

namespace marqueth {

namespace {

// Steps, not a time: how long the pause lasts depends on the machine.
constexpr int32_t SCREEN_PAUSE_STEPS = 25000;

// A busy count between the banner and the clearing of the screen; the
// counter is volatile so that the count is really made.
void pause_before_clearing() {
  for (volatile int32_t step = 0; step < SCREEN_PAUSE_STEPS; step = step + 1) {
  }
}

// The number is padded to a width of 4, so 3 is shown as "   3", while a longer one such as 12345
// is shown whole and pushes its label to the right.
void show_count(TextWriter& screen, int64_t count, const char* label) {
  put_number(screen, count, 4);
  put_text(screen, label);
}

// Only the two totals are compared: 2 and 1 bring the error line, 2 and 2 do not, whatever order
// the openers and closers came in.
void show_pair(TextWriter& screen, int64_t opened, const char* opener_label, int64_t closed,
               const char* closer_label, const char* error_line) {
  show_count(screen, opened, opener_label);
  show_count(screen, closed, closer_label);
  if (opened != closed) put_text(screen, error_line);
}

// The six counts of the dBase blocks, from the harbour dialect's counters.
BlockCounters harbour_six(const HarbourCounters& counters) {
  // Filled by position, so the order must stay that of BlockCounters' fields; two counts swapped
  // here would still compile and appear under each other's labels.
  return {counters.opened[BLOCK_IF],    counters.closed[BLOCK_IF],   counters.opened[BLOCK_WHILE],
          counters.closed[BLOCK_WHILE], counters.opened[BLOCK_CASE], counters.closed[BLOCK_CASE]};
}

// `kind` is the index into both `opened` and `closed`. The labels carry their own leading space
// and line feed, since show_count adds neither.
struct HarbourRow {
  BlockKind kind;
  const char* opener_label;
  const char* closer_label;
  const char* error_line;
};

// The harbour dialect's other blocks, after the six rows.
constexpr HarbourRow HARBOUR_ROWS[] = {
    {BLOCK_FOR, " FOR's\n", " NEXT's\n", "Errors found in FOR constructs !\n"},
    {BLOCK_SWITCH, " SWITCH's\n", " ENDSWITCH's\n", "Errors found in SWITCH constructs !\n"},
    {BLOCK_SEQUENCE, " BEGIN SEQUENCE's\n", " END SEQUENCE's\n",
     "Errors found in BEGIN SEQUENCE constructs !\n"},
    {BLOCK_TRY, " TRY's\n", " END TRY's\n", "Errors found in TRY constructs !\n"},
    {BLOCK_WITH, " WITH OBJECT's\n", " END WITH's\n", "Errors found in WITH OBJECT constructs !\n"},
    {BLOCK_CLASS, " CLASS's\n", " ENDCLASS's\n", "Errors found in CLASS constructs !\n"},
};

}  // namespace

void show_start(const RunOptions& options, const char* file_name, TextWriter& screen) {
  put_text(screen, " Marqueth  Version 1.0 \n");
  put_text(screen, " dBase Program Indentation  Copyright (c) 2026 the Marqueth developers \n");
  if (options.echo_to_screen == 0) {
    put_text(screen, "\n\n\t\t Working .....\n\n\n");
    return;
  }
  // The banner may still be in the writer's buffer; without the flush it would not be on the
  // screen during the pause, only sent along with the clearing.
  flush_writer(screen);
  pause_before_clearing();
  clear_screen(screen);
  // The half is rounded toward zero, as integer division does.
  int column = 40 - static_cast<int>(std::strlen(file_name) / 2);
  // "prog.prg" has 8 bytes and starts in column 36; a name of 9 bytes is halved to 4 and starts
  // there too.
  set_cursor(screen, 0, column);
  put_text(screen, file_name);
  put_text(screen, "\n\n\n");
}

void show_summary(const RunOptions& options, const FormatterState& state, const char* file_name,
                  TextWriter& screen) {
  if (options.echo_to_screen == 0) {
    put_text(screen, "\n\n");
    show_count(screen, state.output_line_count, " lines in ");
    put_text(screen, file_name);
    put_char(screen, ' ');
  }
  bool harbour = options.dialect == DIALECT_HARBOUR;
  // A harbour text that was never started has no counts of its own.
  const HarbourCounters none{};
  // With no harbour state the reference is bound to `none`, whose counts are all zero, so the rows
  // show 0 and no error line. `none` is a named local because the reference is used until the end
  // of the function.
  const HarbourCounters& harbour_counters =
      harbour && state.harbour != nullptr ? state.harbour->counters : none;
  const BlockCounters counters = harbour ? harbour_six(harbour_counters) : state.block_counters;
  put_text(screen, "\n\n");
  // The labels are compared byte for byte by presentation_test.cc, so a change of wording here
  // needs the same change there.
  show_pair(screen, counters.if_count, " IF's\n", counters.endif_count, " ENDFIF's\n",
            "Errors found in IF constructs !\n");
  show_pair(screen, counters.do_while_count, " DO WHILE's\n", counters.enddo_count, " ENDDO's\n",
            "Errors found in DO WHILE constructs !\n");
  show_pair(screen, counters.do_case_count, " DO CASE's\n", counters.endcase_count, " ENDCASE's\n",
            "Errors found in DO CASE constructs !\n");
  if (!harbour) return;
  for (const HarbourRow& row : HARBOUR_ROWS) {
    // Each row is shown even when both its counts are 0.
    show_pair(screen, harbour_counters.opened[row.kind], row.opener_label,
              harbour_counters.closed[row.kind], row.closer_label, row.error_line);
  }
}

void show_no_summary(TextWriter& screen) { put_text(screen, "\n\n"); }

}  // namespace marqueth
