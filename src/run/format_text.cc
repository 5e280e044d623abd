#include "run/format_text.h"

#include <cstdint>

#include "format/block_diagnostics.h"
#include "format/dbase/format_line.h"
#include "format/dialect.h"
#include "format/harbour/harbour_line.h"
#include "format/harbour/house_style_reading.h"
#include "format/harbour/statement_memo.h"
#include "platform/durable_sync.h"
#include "platform/memory_text.h"
#include "platform/platform.h"
#include "platform/read_ahead.h"
#include "platform/write_behind.h"
#include "run/derived_line_end.h"
#include "run/file_style.h"
#include "run/first_line_end.h"
#include "run/line_map.h"
#include "run/range_merge.h"
#include "textio/line_reader.h"

namespace marqueth {

namespace {

// How much written text is sent to the disk at a time under `write_back`.
constexpr uint64_t WRITEBACK_STEP = 8 * 1024 * 1024;

// Whether the style `reading` shows so far, in `given` where they leave it
// unset, is another than the one `given` state; `options` get it.
bool shows_another_style(const StyleReading& reading, const RunOptions& given,
                         RunOptions& options) {
  options = given;
  options.style = merge_styles(given.style, decided_style(reading));
  return !same_styles(style_in_use(options), style_in_use(given));
}

// The lines of the reader, each through the dialect into the output, then
// the end of the reading and the dialect's end of the text. In the harbour
// dialect (WATCHES), as the style is read beside (state.style_reading):
// once its sample is read, the style is known, and where it is another than
// the one the text is formatted in, the loop stops there, since the text is
// formatted again. (One loop for both passes: the dialect is inlined once.)
template <const DialectFormatter& DIALECT, bool WATCHES>
void run_line_loop(TextRun& run, int output_fd, const RunOptions& options, FormatterState& state,
                   TextWriter& screen, bool write_back, TextWriter* line_map) {
  LineReader& reader = run.reader;
  TextWriter& output = run.output;
  uint64_t sent = 0;
  // Where the next range is sent: never without `write_back`.
  uint64_t send_at = write_back ? WRITEBACK_STEP : UINT64_MAX;
  int64_t lines_before = state.output_line_count;
  const StyleReading* reading = WATCHES ? state.style_reading : nullptr;
  bool style_known = reading == nullptr;
  // The output's bytes when the line map was last handed over.
  uint64_t mapped_written = 0;
  SourceLine line;
  while (!failed(output.error) && read_line(reader, line)) {
    DIALECT.format_line(line, options, state, run.long_line, output, screen);
    if (line_map != nullptr && !line.continues) {
      note_mapped_line(*line_map, state.output_line_count - lines_before);
      lines_before = state.output_line_count;
      // The map goes out as the text does, a buffer of it at a time, so
      // that a diff measured beside (formatted_diff.h) waits for neither.
      if (output.written != mapped_written) {
        spill_writer(*line_map);
        mapped_written = output.written;
      }
    }
    if (output.written >= send_at) {
      start_writeback(output_fd, sent, output.written - sent);
      sent = output.written;
      send_at = sent + WRITEBACK_STEP;
    }
    if (WATCHES && !style_known && reading->sample_read) {
      style_known = true;
      RunOptions shown;
      if (shows_another_style(*reading, options, shown)) break;
      // The style is the one given: there is no second pass to keep for,
      // and the reading, its sample full, notes no more lines.
      if (state.harbour->memo != nullptr) close_statement_memo(*state.harbour->memo);
      state.style_reading = nullptr;
    }
  }
  finish_reader(reader);
  DIALECT.finish_text(options, state);
}

}  // namespace

LineEnd chosen_line_end(EolChoice eol, int source_fd) {
  switch (eol) {
    case EOL_LF:
      return LINE_END_LF;
    case EOL_KEEP:
      return first_line_end(source_fd);
    case EOL_DERIVED:
      return derived_line_end(source_fd);
    case EOL_UNSET:  // not resolved for a file: the DOS default
    case EOL_CRLF:
      break;
  }
  return LINE_END_CRLF;
}

RunOptions without_screen_output(RunOptions options) {
  options.echo_to_screen = 0;
  options.number_lines = 0;
  return options;
}

namespace {

// Where the formatted text goes besides the output file, for --check and
// --diff.
struct PassOutputs {
  TextWriter* line_map;
  WriteBehind* comparing;
};

// One pass of the line loop over the source, from where its offset stands;
// in the harbour dialect, its statements kept in `memo` or taken from there
// (statement_memo.h), if not null.
TextOutcome format_pass(TextRun& run, int source_fd, int output_fd, LineEnd line_end,
                        const RunOptions& options, FormatterState& state, TextWriter& screen,
                        bool write_back, PassOutputs outputs, StatementMemo* memo = nullptr) {
  LineReader& reader = run.reader;
  TextWriter& output = run.output;
  open_reader(reader, source_fd);
  open_writer(output, output_fd);
  set_line_end(output, line_end);
  if (write_back && run.read_ahead == nullptr) {
    run.read_ahead = open_reader_thread();
    run.write_behind = open_writer_thread();
  }
  ReadAhead* reading = write_back ? run.read_ahead : nullptr;
  if (reading != nullptr) read_ahead(reader, *reading);
  WriteBehind* thread = write_back ? run.write_behind : nullptr;
  if (thread != nullptr) write_behind(output, *thread);
  if (outputs.comparing != nullptr) write_behind(output, *outputs.comparing);
  if (state.diagnostics != nullptr) start_block_diagnostics(*state.diagnostics);
  run.long_line = LongLine{};
  // The dialect is chosen once for the text, not on every line: each has a
  // line loop of its own, with its line's steps inlined there.
  if (options.dialect == DIALECT_HARBOUR) {
    start_harbour_state(state, run.harbour);
    run.harbour.memo = memo;
    run_line_loop<HARBOUR_DIALECT, true>(run, output_fd, options, state, screen, write_back,
                                         outputs.line_map);
  } else {
    run_line_loop<DBASE_DIALECT, false>(run, output_fd, options, state, screen, write_back,
                                        outputs.line_map);
  }
  flush_writer(output);
  return {reader.error, output.error, reader.lossy, output.written};
}

// Nothing of the text reaches the screen: a pass over it can be taken back.
bool leaves_screen_untouched(const RunOptions& options) {
  return options.echo_to_screen == 0 && options.number_lines == 0;
}

// The style can be read while the text is formatted where a second pass
// would leave no trace: the screen shows nothing of the text, every line
// goes through the rules (none is dropped as blank), and the text goes to
// the output file, which can be emptied again (and so can its line map, for
// --diff), or to a comparison that can start again (--check).
bool reads_while_formatting(const RunOptions& options, PassOutputs outputs) {
  return leaves_screen_untouched(options) && options.drop_blank_lines == 0 &&
         (outputs.comparing == nullptr || outputs.comparing->start_again != nullptr);
}

// What the first pass wrote, taken back: nothing, or the error of emptying
// the output file or the line map's.
SystemError start_output_again(int output_fd, PassOutputs outputs) {
  if (outputs.line_map != nullptr) {
    TextWriter& map = *outputs.line_map;
    SystemError error = empty_file(map.fd);
    if (failed(error)) return error;
    LineEnd line_end = map.line_end;
    open_writer(map, map.fd);
    set_line_end(map, line_end);
  }
  if (outputs.comparing == nullptr) return empty_file(output_fd);
  outputs.comparing->start_again(*outputs.comparing);
  return {};
}

bool failed(const TextOutcome& text) {
  return failed(text.read_error) || failed(text.write_error) || text.lossy.kind != NOTHING_LOST;
}

// Before the text is formatted again from its start: the source rewound,
// what the pass before wrote taken back, and the state made anew but for
// its diagnostics. False, with `outcome` the error, where that fails.
bool start_text_again(int source_fd, int output_fd, PassOutputs outputs, FormatterState& state,
                      TextOutcome& outcome) {
  SystemError error = rewind_file(source_fd);
  if (failed(error)) {
    outcome = {error, {}, {}, 0};
    return false;
  }
  error = start_output_again(output_fd, outputs);
  if (failed(error)) {
    outcome = {{}, error, {}, 0};
    return false;
  }
  BlockDiagnostics* diagnostics = state.diagnostics;
  state = FormatterState{};
  state.diagnostics = diagnostics;
  return true;
}

}  // namespace

namespace {

// The whole text formatted into memory, for its block structure, and then
// only the lines of the ranges taken from it (range_merge.h). The formatted
// text has the source's lines one for one, so the whole text's line map is
// the merged text's too.
TextOutcome format_line_ranges(TextRun& run, int source_fd, int output_fd, LineEnd line_end,
                               const RunOptions& options, FormatterState& state, TextWriter& screen,
                               PassOutputs outputs) {
  TextWriter& output = run.output;
  int memory_fd = -1;
  SystemError error = open_memory_file(memory_fd);
  if (failed(error)) return {{}, error, {}, 0};
  RunOptions whole = options;
  whole.line_ranges = nullptr;
  TextOutcome text = format_text(run, source_fd, memory_fd, line_end, whole, state, screen, false,
                                 outputs.line_map);
  if (!failed(text)) {
    open_writer(output, output_fd);
    set_line_end(output, LINE_END_LF);  // the bytes go out as they are
    if (outputs.comparing != nullptr) write_behind(output, *outputs.comparing);
    RangeMergeOutcome merged =
        merge_line_ranges(source_fd, memory_fd, *options.line_ranges, output);
    flush_writer(output);
    text.read_error = merged.read_error;
    text.write_error = output.error;
    text.written = output.written;
  }
  close_file(memory_fd);
  return text;
}

}  // namespace

TextOutcome format_text(TextRun& run, int source_fd, int output_fd, LineEnd line_end,
                        const RunOptions& stated_options, FormatterState& state, TextWriter& screen,
                        bool write_back, TextWriter* line_map, WriteBehind* comparing) {
  PassOutputs outputs{line_map, comparing};
  if (stated_options.line_ranges != nullptr) {
    return format_line_ranges(run, source_fd, output_fd, line_end, stated_options, state, screen,
                              outputs);
  }
  RunOptions given_options = with_tab_width_given(stated_options);
  if (!style_left_to_read(given_options) || !reads_while_formatting(given_options, outputs)) {
    // Before the reader moves on the source: the style it shows.
    RunOptions options = options_with_file_style(run, given_options, source_fd);
    return format_pass(run, source_fd, output_fd, line_end, options, state, screen, write_back,
                       outputs);
  }
  // Formatted in the style given (the defaults where none is), the text is
  // read for the style it shows at the same time; only where that differs
  // is it formatted again, in its own.
  StyleReading& style_reading = run.style_reading;
  start_style_reading(style_reading, counted_tab_width(given_options));
  state.style_reading = &style_reading;
  StatementMemo& memo = run.statement_memo;
  start_statement_memo(memo);
  TextOutcome first = format_pass(run, source_fd, output_fd, line_end, given_options, state, screen,
                                  write_back, outputs, &memo);
  state.style_reading = nullptr;
  if (failed(first)) return first;
  // Where the first pass stopped once the sample was read, the style is
  // another: the text is formatted again from its start.
  RunOptions options;
  if (!shows_another_style(style_reading, given_options, options)) return first;
  TextOutcome failure;
  if (!start_text_again(source_fd, output_fd, outputs, state, failure)) return failure;
  // The second pass reads the same lines: it takes their statements' words
  // from the first.
  replay_statement_memo(memo);
  return format_pass(run, source_fd, output_fd, line_end, options, state, screen, write_back,
                     outputs, &memo);
}

TextOutcome format_text_in_derived_line_end(TextRun& run, int source_fd, int output_fd,
                                            const RunOptions& options, FormatterState& state,
                                            TextWriter& screen, bool write_back) {
  // A second pass must leave no trace: nothing of the text on the screen,
  // no ranges merged from the source.
  if (!leaves_screen_untouched(options) || options.line_ranges != nullptr) {
    return format_text(run, source_fd, output_fd, derived_line_end(source_fd), options, state,
                       screen, write_back);
  }
  // Formatted in the first line's line end as it is read; the reader
  // counts the line feeds that end in CR LF, so that the line end most
  // lines have is known once it is done.
  LineEnd first = first_line_end(source_fd);
  TextOutcome text =
      format_text(run, source_fd, output_fd, first, options, state, screen, write_back);
  // A text that lost a byte is refused whatever its line end.
  if (failed(text)) return text;
  LineEnd line_end =
      line_end_of_most(line_feeds_read(run.reader), run.reader.line_feeds_after_returns, first);
  if (line_end == first) return text;
  TextOutcome failure;
  if (!start_text_again(source_fd, output_fd, PassOutputs{}, state, failure)) return failure;
  return format_text(run, source_fd, output_fd, line_end, options, state, screen, write_back);
}

void close_text_run(TextRun& run) {
  close_reader_thread(run.read_ahead);
  close_writer_thread(run.write_behind);
  run.read_ahead = nullptr;
  run.write_behind = nullptr;
}

}  // namespace marqueth
