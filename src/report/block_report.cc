#include "report/block_report.h"

namespace marqueth {

namespace {

const char* keyword(KeyKind key) {
  switch (key) {
    case KEY_IF:
      return "IF";
    case KEY_ELSE:
      return "ELSE";
    case KEY_ENDIF:
      return "ENDIF";
    case KEY_DO_WHILE:
      return "DO WHILE";
    case KEY_ENDDO:
      return "ENDDO";
    case KEY_DO_CASE:
      return "DO CASE";
    case KEY_CASE:
      return "CASE";
    case KEY_OTHERWISE:
      return "OTHERWISE";
    case KEY_ENDCASE:
      return "ENDCASE";
    default:
      return "?";
  }
}

// The opener whose block a closer or middle belongs to.
const char* own_opener(KeyKind key) {
  switch (key) {
    case KEY_ELSE:
    case KEY_ENDIF:
      return "IF";
    case KEY_ENDDO:
      return "DO WHILE";
    default:
      return "DO CASE";
  }
}

void show_problem(const BlockProblem& problem, const char* file_name, TextWriter& errors) {
  put_text(errors, file_name);
  put_char(errors, ':');
  put_number(errors, problem.line, 0);
  put_text(errors, ": ");
  put_text(errors, keyword(problem.key));
  switch (problem.kind) {
    case CLOSER_WITHOUT_OPENER:
      put_text(errors, " without ");
      put_text(errors, own_opener(problem.key));
      break;
    case MIDDLE_OUTSIDE_BLOCK:
      put_text(errors, " outside ");
      put_text(errors, own_opener(problem.key));
      break;
    case CLOSER_OF_OTHER_KIND:
      put_text(errors, " closes the ");
      put_text(errors, keyword(problem.open_key));
      put_text(errors, " of line ");
      put_number(errors, problem.open_line, 0);
      break;
    case OPENER_NEVER_CLOSED:
      put_text(errors, " never closed");
      break;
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
  int64_t more = diagnostics.problem_count - static_cast<int64_t>(kept);
  if (more == 0) return;
  put_text(errors, file_name);
  put_text(errors, ": ");
  put_number(errors, more, 0);
  put_text(errors, more == 1 ? " more block error\n" : " more block errors\n");
}

}  // namespace marqueth
