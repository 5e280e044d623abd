/*
 * Compares the text of show_summary byte for byte in three situations: normal mode, screen mode
 * with mismatches, and matching counts. summary_of runs it through a TextWriter into a memory file
 * and returns what arrived there. The dialect stays at its default, for which only the six dBase
 * counts are expected.
 */
#include "report/presentation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "format/formatter_state.h"
#include "format/run_options.h"
#include "platform/memory_file_for_tests.h"
#include "textio/text_writer.h"

namespace marqueth {
namespace {

std::string summary_of(const RunOptions& options, const FormatterState& state) {
  MemoryFile file;
  auto screen = std::make_unique<TextWriter>();
  open_writer(*screen, file.fd());
  show_summary(options, state, "prog.prg", *screen);
  // The flush has to come before the contents are read, or text still buffered would be missing.
  // ASSERT_EQ could not be used here, as it needs a function returning void.
  EXPECT_EQ(flush_writer(*screen).code, 0);
  return file.contents();
}

TEST(ShowSummary, NormalModeShowsTheLineCountAndSixCounts) {
  FormatterState state{};
  state.output_line_count = 3;
  // The code writes plain line feeds; the CR LF expected here comes from the writer's default line
  // end.
  EXPECT_EQ(summary_of(RunOptions{}, state),
            "\r\n\r\n   3 lines in prog.prg \r\n\r\n"
            "   0 IF's\r\n"
            "   0 ENDFIF's\r\n"
            "   0 DO WHILE's\r\n"
            "   0 ENDDO's\r\n"
            "   0 DO CASE's\r\n"
            "   0 ENDCASE's\r\n");
}

TEST(ShowSummary, ScreenModeLeavesOutTheLineCountAndReportsEachMismatch) {
  FormatterState state{};
  // A count that would stand out in the output, to show that screen mode leaves it out.
  state.output_line_count = 12345;
  // In pairs of opener and closer: IF 2 and 1, DO WHILE 1 and 0, DO CASE 0 and 1, so both a
  // missing closer and a surplus one are covered.
  state.block_counters = {2, 1, 1, 0, 0, 1};
  RunOptions options{};
  options.echo_to_screen = 1;
  EXPECT_EQ(summary_of(options, state),
            "\r\n\r\n"
            "   2 IF's\r\n"
            "   1 ENDFIF's\r\n"
            "Errors found in IF constructs !\r\n"
            "   1 DO WHILE's\r\n"
            "   0 ENDDO's\r\n"
            "Errors found in DO WHILE constructs !\r\n"
            "   0 DO CASE's\r\n"
            "   1 ENDCASE's\r\n"
            "Errors found in DO CASE constructs !\r\n");
}

TEST(ShowSummary, MatchingCountsGiveNoErrorLine) {
  FormatterState state{};
  state.output_line_count = 12345;
  // 10000 is wider than the 4 places of the column and must still be shown whole.
  state.block_counters = {4, 4, 10000, 10000, 0, 0};
  EXPECT_EQ(summary_of(RunOptions{}, state),
            "\r\n\r\n12345 lines in prog.prg \r\n\r\n"
            "   4 IF's\r\n"
            "   4 ENDFIF's\r\n"
            "10000 DO WHILE's\r\n"
            "10000 ENDDO's\r\n"
            "   0 DO CASE's\r\n"
            "   0 ENDCASE's\r\n");
}

}  // namespace
}  // namespace marqueth
