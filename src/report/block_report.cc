/*
 * Turns the block problems gathered for a file into lines on the errors writer.
 * show_block_problems walks the kept problems in their stored order, and show_problem builds each
 * line piece by piece, taking the names from two tables that are indexed directly by the problem's
 * word and block. A last line then gives the number of problems that were counted but not kept.
 * Nothing is flushed here; that is left to the caller.
 */
#include "report/block_report.h"

namespace marqueth {

namespace {

// The words as problems name them, in BlockWord's order.
constexpr const char* WORD_TEXTS[] = {
    "ELSE",    "ENDIF",     "ENDDO",   "CASE",     "OTHERWISE", "ENDCASE",     "ELSEIF",
    "NEXT",    "ENDSWITCH", "DEFAULT", "RECOVER",  "ALWAYS",    "ENDSEQUENCE", "CATCH",
    "FINALLY", "ENDTRY",    "ENDWITH", "ENDCLASS", "END",       "}",           "?",
};
// Only the number of entries is checked, so the order has to be kept by hand when a word is added.
static_assert(sizeof WORD_TEXTS / sizeof WORD_TEXTS[0] == WORD_NONE + 1, "a text for each word");

// The blocks by their openers, in BlockKind's order; the last for ANY_BLOCK.
constexpr const char* BLOCK_TEXTS[] = {
    "IF",  "DO WHILE",    "DO CASE", "FOR",        "SWITCH",    "BEGIN SEQUENCE",
    "TRY", "WITH OBJECT", "CLASS",   "code block", "NAMESPACE", "an open block",
};
static_assert(sizeof BLOCK_TEXTS / sizeof BLOCK_TEXTS[0] == ANY_BLOCK + 1, "a text for each block");

void show_problem(const BlockProblem& problem, const char* file_name, TextWriter& errors) {
  put_text(errors, file_name);
  put_char(errors, ':');
  put_number(errors, problem.line, 0);
  put_text(errors, ": ");
  // Read for each kind of problem, so problem.block must hold a valid index, at most ANY_BLOCK.
  const char* block = BLOCK_TEXTS[problem.block];
  if (problem.kind == OPENER_NEVER_CLOSED) {
    put_text(errors, block);
    put_text(errors, " never closed");
  } else {
    put_text(errors, WORD_TEXTS[problem.word]);
    put_text(errors, problem.kind == CLOSER_WITHOUT_OPENER  ? " without "
                     : problem.kind == MIDDLE_OUTSIDE_BLOCK ? " outside "
                                                            : " closes the ");
    put_text(errors, block);
  }
  if (problem.kind == CLOSER_OF_OTHER_KIND) {
    put_text(errors, " of line ");
    put_number(errors, problem.open_line, 0);
  }
  put_char(errors, '\n');
}

}  // namespace

void show_block_problems(const BlockDiagnostics& diagnostics, const char* file_name,
                         TextWriter& errors) {
  size_t kept = kept_problem_count(diagnostics);
  for (size_t index = 0; index < kept; ++index) {
    show_problem(diagnostics.kept[index], file_name, errors);
  }
  // Zero both for a file without problems and for one whose problems were all kept; 23 problems
  // with 20 kept leave 3.
  int64_t more = diagnostics.problem_count - static_cast<int64_t>(kept);
  if (more == 0) return;
  put_text(errors, file_name);
  put_text(errors, ": ");
  put_number(errors, more, 0);
  put_text(errors, more == 1 ? " more block error\n" : " more block errors\n");
}

}  // namespace marqueth
