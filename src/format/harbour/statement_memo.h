// StatementMemo: the first words of the statements of a text's first pass,
// kept for a second pass over the same text. Where the house style is read
// beside the formatting and shows another, the text is formatted again from
// its start; a statement's words and the case of its keywords do not depend
// on the style, so the second pass takes them from here instead of reading
// them again. Only what a statement's own bytes decide is kept (no rule of
// the file's own #command lines was learned yet), each under where it
// starts in the text as the reader hands it over and how many bytes of its
// line follow, so that a statement found at the same place in the second
// pass reads the same bytes. The lines of a line longer than the reader's
// buffer, and those after it, are not kept. A fixed number of statements is
// kept, so that the memory stays the same for a text of any size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/harbour/harbour_scan.h"
#include "format/harbour/harbour_statement_words.h"

namespace marqueth {

constexpr size_t STATEMENT_MEMO_ENTRIES = 8192;

struct StatementMemoEntry {
  uint64_t at;    // where the statement starts, counted over the lines handed over
  uint64_t rest;  // the bytes of its line from there
  StatementWords words;
  StatementCase statement_case;
};

struct StatementMemo {
  StatementMemoEntry entries[STATEMENT_MEMO_ENTRIES];
  size_t count;
  bool closed;     // no more are kept in this pass
  bool replaying;  // the second pass: the entries are taken, not kept
  size_t next;     // the first entry that the second pass may still take
};

// Before a first pass: nothing kept.
inline void start_statement_memo(StatementMemo& memo) {
  memo.count = 0;
  memo.closed = false;
  memo.replaying = false;
  memo.next = 0;
}

// Before the second pass: what the first kept is taken from its start.
inline void replay_statement_memo(StatementMemo& memo) {
  memo.closed = true;
  memo.replaying = true;
  memo.next = 0;
}

// No more are kept in this pass.
inline void close_statement_memo(StatementMemo& memo) { memo.closed = true; }

// Nothing more is kept, nor taken, in this pass: the first keeps no more
// (closed, or full), the second has taken or passed every entry.
inline bool statement_memo_spent(const StatementMemo& memo) {
  if (memo.replaying) return memo.next == memo.count;
  return memo.closed || memo.count == STATEMENT_MEMO_ENTRIES;
}

// The statement starting at `at`, `rest` bytes of its line from there, as
// the first pass read it: false where it was not kept. The second pass
// asks in the order of the text.
inline bool recalled_statement(StatementMemo& memo, uint64_t at, uint64_t rest,
                               StatementWords& words, StatementCase& statement_case) {
  while (memo.next < memo.count && memo.entries[memo.next].at < at) ++memo.next;
  if (memo.next == memo.count) return false;
  const StatementMemoEntry& entry = memo.entries[memo.next];
  if (entry.at != at || entry.rest != rest) return false;
  words = entry.words;
  statement_case = entry.statement_case;
  return true;
}

// Keeps the statement the first pass read at `at`, past the last one kept.
inline void keep_statement(StatementMemo& memo, uint64_t at, uint64_t rest,
                           const StatementWords& words, const StatementCase& statement_case) {
  if (memo.closed || memo.count == STATEMENT_MEMO_ENTRIES) return;
  if (memo.count > 0 && memo.entries[memo.count - 1].at >= at) return;
  memo.entries[memo.count++] = {at, rest, words, statement_case};
}

}  // namespace marqueth
