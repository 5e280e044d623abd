// Test support, not part of the library: a text formatted as the line loop
// of a run formats it. The input is read through a LineReader on a memory
// file, every line goes to the dialect of `options` with both writers on
// memory files, and the dialect's finish_text ends it. A small `capacity` of the reader's buffer
// makes most lines come in pieces. The caller's `state` starts zeroed, with its diagnostics set
// where they are wanted, and holds the end state after (in the harbour dialect, all but its own
// state, which lives here only).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "format/dbase/format_line.h"
#include "format/formatter_state.h"
#include "format/harbour/harbour_line.h"
#include "platform/memory_file_for_tests.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

struct Formatted {
  std::string output;  // the bytes of the output file
  std::string screen;  // the bytes on standard output
  int64_t output_line_count;
};

inline Formatted format_for_tests(const std::string& input, const RunOptions& options,
                                  FormatterState& state,
                                  size_t capacity = LINE_READER_BUFFER_SIZE) {
  MemoryFile source(input);
  MemoryFile output_file;
  MemoryFile screen_file;
  auto reader = std::make_unique<LineReader>();
  auto output = std::make_unique<TextWriter>();
  auto screen = std::make_unique<TextWriter>();
  open_reader(*reader, source.fd(), capacity);
  open_writer(*output, output_file.fd());
  open_writer(*screen, screen_file.fd());
  auto long_line = std::make_unique<LongLine>();
  bool harbour = options.dialect == DIALECT_HARBOUR;
  const DialectFormatter& dialect = harbour ? HARBOUR_DIALECT : DBASE_DIALECT;
  auto harbour_state = std::make_unique<HarbourState>();
  if (harbour) start_harbour_state(state, *harbour_state);
  SourceLine line;
  while (read_line(*reader, line)) {
    dialect.format_line(line, options, state, *long_line, *output, *screen);
  }
  dialect.finish_text(options, state);
  state.harbour = nullptr;
  EXPECT_EQ(reader->error.code, 0);
  EXPECT_EQ(flush_writer(*output).code, 0);
  EXPECT_EQ(flush_writer(*screen).code, 0);
  return {output_file.contents(), screen_file.contents(), state.output_line_count};
}

// `text` with its carriage returns taken out: expected texts are written
// with LF line ends.
inline std::string without_carriage_returns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// The text as a run formats it, with the line ends back to LF; the bytes
// shown on the screen go to `screen_text` where it is given.
inline std::string formatted_in_lf(const std::string& input, const RunOptions& options,
                                   std::string* screen_text = nullptr) {
  auto state = std::make_unique<FormatterState>();
  Formatted formatted = format_for_tests(input, options, *state);
  if (screen_text != nullptr) *screen_text = without_carriage_returns(formatted.screen);
  return without_carriage_returns(formatted.output);
}

struct FormatRow {
  const char* name;
  const char* input;
  const char* expected;
};

// Each row's input comes out as its expected text, and the expected text
// formatted again is unchanged.
template <size_t N>
void expect_rows(const FormatRow (&rows)[N], const RunOptions& options) {
  for (const FormatRow& row : rows) {
    EXPECT_EQ(formatted_in_lf(row.input, options), row.expected) << row.name;
    EXPECT_EQ(formatted_in_lf(row.expected, options), row.expected) << row.name << " (again)";
  }
}

}  // namespace marqueth
