#include "format/block_diagnostics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "format/format_for_tests.h"
#include "format/formatter_state.h"

namespace marqueth {
namespace {

// The names of the dBase words and blocks, in their enums' order.
const char* const WORD_NAMES[] = {"ELSE", "ENDIF", "ENDDO", "CASE", "OTHERWISE", "ENDCASE"};
const char* const BLOCK_NAMES[] = {"IF", "DO WHILE", "DO CASE"};

const char* word_name(BlockWord word) { return word <= WORD_ENDCASE ? WORD_NAMES[word] : "?"; }
const char* block_name(BlockKind block) { return block <= BLOCK_CASE ? BLOCK_NAMES[block] : "?"; }

// A problem as "LINE what", e.g. "4 ENDDO closes IF@1".
std::string describe(const BlockProblem& problem) {
  std::string text = std::to_string(problem.line) + " ";
  switch (problem.kind) {
    case CLOSER_WITHOUT_OPENER:
      return text + word_name(problem.word) + " without opener";
    case MIDDLE_OUTSIDE_BLOCK:
      return text + word_name(problem.word) + " outside";
    case CLOSER_OF_OTHER_KIND:
      return text + word_name(problem.word) + " closes " + block_name(problem.block) + "@" +
             std::to_string(problem.open_line);
    case OPENER_NEVER_CLOSED:
      return text + block_name(problem.block) + " never closed";
  }
  return text;
}

struct Found {
  std::vector<std::string> kept;
  int64_t count;
};

// The lines go through format_line, as in a run, with the diagnostics on.
Found diagnose(const std::string& input, const RunOptions& options = {}) {
  auto diagnostics = std::make_unique<BlockDiagnostics>();
  start_block_diagnostics(*diagnostics);
  auto state = std::make_unique<FormatterState>();
  state->diagnostics = diagnostics.get();
  format_for_tests(input, options, *state);
  Found found{{}, diagnostics->problem_count};
  for (size_t index = 0; index < kept_problem_count(*diagnostics); ++index) {
    found.kept.push_back(describe(diagnostics->kept[index]));
  }
  return found;
}

TEST(BlockDiagnostics, EachKindOfProblemIsFoundAtItsLine) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"well formed",
       "if a\ndo while b\nenddo\nelse\ndo case\ncase c\ndo case\notherwise\nendcase\n"
       "endcase\nendif\n",
       {}},
      {"closers without openers",
       "endif\nenddo\nendcase\n",
       {"1 ENDIF without opener", "2 ENDDO without opener", "3 ENDCASE without opener"}},
      {"middles outside their blocks",
       "else\ncase x\nif a\notherwise\ndo case\nelse\nendcase\nendif\n",
       {"1 ELSE outside", "2 CASE outside", "4 OTHERWISE outside", "6 ELSE outside"}},
      {"a closer of another kind closes the innermost block",
       "if a\ndo while b\nendif\nendif\n",
       {"3 ENDIF closes DO WHILE@2"}},
      {"openers never closed, outermost first",
       "do case\nx\nif a\ndo while b\nenddo\n",
       {"1 DO CASE never closed", "3 IF never closed"}},
      {"keywords only in full and by their first word",
       "endi\nif(a)\nx = 1 && endif\n  ENDIF\n",
       {"4 ENDIF without opener"}},
      {"a last line without a line feed", "if a", {"1 IF never closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Found found = diagnose(c.input);
    EXPECT_EQ(found.kept, c.expected);
    EXPECT_EQ(found.count, static_cast<int64_t>(c.expected.size()));
  }
}

TEST(BlockDiagnostics, LineNumbersAreThoseOfTheTextWritten) {
  RunOptions spacing{};
  spacing.add_block_spacing = 1;
  // +B puts a blank line before the IF and after the ENDIF.
  EXPECT_EQ(diagnose("x\nif a\nendif\nendif\n", spacing).kept,
            std::vector<std::string>{"6 ENDIF without opener"});
  RunOptions drop{};
  drop.drop_blank_lines = 1;
  EXPECT_EQ(diagnose("\n\n  \nendif\n", drop).kept,
            std::vector<std::string>{"1 ENDIF without opener"});
}

TEST(BlockDiagnostics, OnlyTheFirstProblemsAreKeptAndAllAreCounted) {
  std::string input;
  for (int i = 0; i < 30; ++i) input += "endif\n";
  Found found = diagnose(input);
  ASSERT_EQ(found.kept.size(), BLOCK_PROBLEMS_KEPT);
  EXPECT_EQ(found.kept.front(), "1 ENDIF without opener");
  EXPECT_EQ(found.kept.back(), "20 ENDIF without opener");
  EXPECT_EQ(found.count, 30);
}

// Nesting deeper than the stack: the tracked blocks are still checked, the
// deeper ones are counted, and nothing outside the stack is touched (the
// sanitizer build would see it).
TEST(BlockDiagnostics, NestingDeeperThanTheStackStaysBounded) {
  const int depth = static_cast<int>(OPEN_BLOCKS_TRACKED) + 50;
  std::string balanced;
  for (int i = 0; i < depth; ++i) balanced += "do while x\n";
  balanced += "else\n";  // innermost block untracked: not judged
  for (int i = 0; i < depth; ++i) balanced += "enddo\n";
  EXPECT_EQ(diagnose(balanced).count, 0);

  std::string wrong_outer = "if a\n";
  for (int i = 0; i < depth; ++i) wrong_outer += "do while x\n";
  for (int i = 0; i < depth; ++i) wrong_outer += "enddo\n";
  wrong_outer += "enddo\n";
  Found found = diagnose(wrong_outer);
  EXPECT_EQ(found.kept,
            std::vector<std::string>{std::to_string(2 * depth + 2) + " ENDDO closes IF@1"});

  std::string left_open;
  for (int i = 0; i < depth; ++i) left_open += "if a\n";
  found = diagnose(left_open);
  EXPECT_EQ(found.count, depth);
  EXPECT_EQ(found.kept.front(), "1 IF never closed");
}

// The harbour dialect's own stack is shallower; past it, closers and
// middles are taken as the innermost block's, and blocks left open there
// are counted.
TEST(BlockDiagnostics, HarbourNestingDeeperThanItsStackStaysBounded) {
  RunOptions harbour{};
  harbour.dialect = DIALECT_HARBOUR;
  const int depth = static_cast<int>(HARBOUR_BLOCK_DEPTH) + 40;
  std::string balanced;
  for (int i = 0; i < depth; ++i) balanced += "for i := 1 to 2\n";
  balanced += "else\n";  // innermost block untracked: not judged
  for (int i = 0; i < depth; ++i) balanced += "next\n";
  EXPECT_EQ(diagnose(balanced, harbour).count, 0);

  std::string left_open = "function f\n";
  for (int i = 0; i < depth; ++i) left_open += "if a\n";
  left_open += "function g\n";
  Found found = diagnose(left_open, harbour);
  EXPECT_EQ(found.count, depth);
  EXPECT_EQ(found.kept.front(), "2 IF never closed");
}

}  // namespace
}  // namespace marqueth
