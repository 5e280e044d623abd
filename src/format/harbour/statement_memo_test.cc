#include "format/harbour/statement_memo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "format/harbour/harbour_commands.h"
#include "format/harbour/harbour_state.h"

namespace marqueth {
namespace {

StatementWords words_of(HarbourWord first) {
  StatementWords words{};
  words.first = first;
  return words;
}

// A statement is recalled at the place and with the rest of its line that
// it was kept with, and nowhere else.
TEST(StatementMemo, RecallsAStatementWhereItWasKept) {
  auto memo = std::make_unique<StatementMemo>();
  start_statement_memo(*memo);
  keep_statement(*memo, 10, 5, words_of(HW_IF), {1, CLAUSES_NONE, false, false});
  keep_statement(*memo, 20, 8, words_of(HW_FOR), {2, CLAUSES_NONE, false, false});
  keep_statement(*memo, 20, 8, words_of(HW_DO), {});  // not past the last: not kept
  keep_statement(*memo, 3, 8, words_of(HW_DO), {});
  EXPECT_EQ(memo->count, 2u);
  replay_statement_memo(*memo);
  keep_statement(*memo, 30, 2, words_of(HW_DO), {});  // the second pass keeps nothing
  EXPECT_EQ(memo->count, 2u);

  struct Case {
    uint64_t at;
    uint64_t rest;
    bool recalled;
    HarbourWord first;
  };
  const Case cases[] = {
      {3, 8, false, HW_NONE}, {10, 4, false, HW_NONE}, {10, 5, true, HW_IF},
      {15, 5, false, HW_NONE}, {20, 8, true, HW_FOR},  {30, 2, false, HW_NONE},
  };
  for (const Case& c : cases) {
    StatementWords words{};
    StatementCase statement_case{};
    EXPECT_EQ(recalled_statement(*memo, c.at, c.rest, words, statement_case), c.recalled) << c.at;
    EXPECT_EQ(words.first, c.first) << c.at;
  }
}

// However many statements a text has, the memo keeps a fixed number, and
// none once it is closed.
TEST(StatementMemo, KeepsAFixedNumber) {
  auto memo = std::make_unique<StatementMemo>();
  start_statement_memo(*memo);
  for (uint64_t at = 0; at < STATEMENT_MEMO_ENTRIES + 10; ++at) {
    keep_statement(*memo, at, 1, words_of(HW_IF), {});
  }
  EXPECT_EQ(memo->count, STATEMENT_MEMO_ENTRIES);
  start_statement_memo(*memo);
  keep_statement(*memo, 0, 1, words_of(HW_IF), {});
  close_statement_memo(*memo);
  keep_statement(*memo, 1, 1, words_of(HW_IF), {});
  EXPECT_EQ(memo->count, 1u);
}

// A memo is spent for its pass once it keeps no more (closed, or full) or,
// in the second pass, once every entry was taken or passed.
TEST(StatementMemo, IsSpentOnceNothingMoreIsKeptOrTaken) {
  auto memo = std::make_unique<StatementMemo>();
  start_statement_memo(*memo);
  EXPECT_FALSE(statement_memo_spent(*memo));
  keep_statement(*memo, 10, 5, words_of(HW_IF), {});
  keep_statement(*memo, 20, 5, words_of(HW_FOR), {});
  EXPECT_FALSE(statement_memo_spent(*memo));
  close_statement_memo(*memo);
  EXPECT_TRUE(statement_memo_spent(*memo)) << "closed";
  replay_statement_memo(*memo);
  EXPECT_FALSE(statement_memo_spent(*memo)) << "the second pass has entries to take";
  StatementWords words{};
  StatementCase statement_case{};
  EXPECT_TRUE(recalled_statement(*memo, 10, 5, words, statement_case));
  EXPECT_FALSE(statement_memo_spent(*memo)) << "one entry left";
  EXPECT_FALSE(recalled_statement(*memo, 25, 5, words, statement_case));
  EXPECT_TRUE(statement_memo_spent(*memo)) << "the last entry passed";
  start_statement_memo(*memo);
  for (uint64_t at = 0; at < STATEMENT_MEMO_ENTRIES; ++at) {
    keep_statement(*memo, at, 1, words_of(HW_IF), {});
  }
  EXPECT_TRUE(statement_memo_spent(*memo)) << "full";
}

StatementWords compiled(HarbourState& state, const std::string& line) {
  state.piece_text = line.data();
  StatementCase statement_case{};
  StatementWords written{};
  return compiled_words(state, line.data(), line.size(), 0, statement_case, written);
}

// The second pass takes a statement's words from the first where they are
// the line's own; once the file has a rule of its own, its statements are
// read as the rules write them, not taken.
TEST(StatementMemo, GivesTheFirstPassWordsToTheSecond) {
  auto memo = std::make_unique<StatementMemo>();
  auto state = std::make_unique<HarbourState>();
  start_statement_memo(*memo);
  state->memo = memo.get();
  EXPECT_EQ(compiled(*state, "IF x").first, HW_IF);
  replay_statement_memo(*memo);
  // The same place and length: what the first pass read there.
  EXPECT_EQ(compiled(*state, "DO x").first, HW_IF);
  EXPECT_EQ(compiled(*state, "DO xy").first, HW_DO);
  const std::string rule = "#xcommand WAIT => ENDIF";
  learn_user_command(state->commands, rule.data(), rule.size(), 0);
  ASSERT_EQ(state->commands.count, 1u);
  EXPECT_EQ(compiled(*state, "DO x").first, HW_DO);
  EXPECT_EQ(compiled(*state, "WAIT").first, HW_ENDIF);
}

}  // namespace
}  // namespace marqueth
