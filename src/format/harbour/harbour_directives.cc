#include "format/harbour/harbour_directives.h"

#include <cstring>

#include "format/ascii_text.h"
#include "format/harbour/harbour_block_stack.h"
#include "format/harbour/harbour_statement_words.h"
#include "format/house_style.h"

namespace marqueth {

namespace {

// What a #if keeps for its #else branches, from the state to a
// HarbourBranchStart or back.
template <typename From, typename To>
void copy_branch_start(const From& from, To& to) {
  std::memcpy(to.blocks, from.blocks, sizeof to.blocks);
  std::memcpy(to.block_lines, from.block_lines, sizeof to.block_lines);
  std::memcpy(to.block_shifts, from.block_shifts, sizeof to.block_shifts);
  to.depth = from.depth;
  to.in_routine = from.in_routine;
  to.between_routines = from.between_routines;
  to.counters = from.counters;
}

}  // namespace

bool matches_pragma(const char* text, size_t length, size_t start, const char* what) {
  size_t position = skip_blanks(text, length, start + 1);  // after the #
  const char* pragma = "PRAGMA";
  for (size_t i = 0; pragma[i] != 0; ++i, ++position) {
    if (position >= length || ascii_upper(text[position]) != pragma[i]) return false;
  }
  size_t word = skip_blanks(text, length, position);
  if (word == position) return false;
  size_t i = 0;
  for (; what[i] != 0; ++i) {
    if (word + i >= length || ascii_upper(text[word + i]) != what[i]) return false;
  }
  return word + i >= length || !is_word_byte(text[word + i]);
}

// #if, #ifdef, #ifndef; #else, #elif; #endif.
Conditional conditional_of(const char* text, size_t length, size_t start) {
  size_t position = skip_blanks(text, length, start + 1);
  char word[8];
  size_t word_length = 0;
  while (position < length && is_word_byte(text[position]) && word_length < sizeof word) {
    word[word_length++] = ascii_upper(text[position++]);
  }
  auto is = [&](const char* name) {
    return std::strlen(name) == word_length && std::memcmp(word, name, word_length) == 0;
  };
  if (is("IF") || is("IFDEF") || is("IFNDEF")) return CONDITIONAL_IF;
  if (is("ELSE") || is("ELIF")) return CONDITIONAL_ELSE;
  return is("ENDIF") ? CONDITIONAL_ENDIF : NOT_CONDITIONAL;
}

// #define NAME: the name is case-sensitive, and -C and -c leave it alone.
void learn_define(HarbourScan& scan, const char* text, size_t length, size_t start) {
  size_t directive = skip_blanks(text, length, start + 1);
  size_t directive_end = word_end(text, length, directive);
  if (!upper_word_is(text, directive, directive_end, "DEFINE")) return;
  size_t name = skip_blanks(text, length, directive_end);
  learn_defined_name(scan, text + name, word_end(text, length, name) - name);
}

// A preprocessor line's column: 0, one step for each #if around it (a
// #else or #endif stands at its #if's), or the level of the code.
size_t conditional_levels(const HarbourState& state, Conditional conditional) {
  size_t levels = state.conditional_depth;
  return conditional == CONDITIONAL_ELSE && levels > 0 ? levels - 1 : levels;
}

constexpr size_t NESTING_BITS = 64;

size_t open_nesting_levels(const HarbourState& state, size_t levels) {
  if (!state.in_routine || state.between_routines) return 0;
  size_t nested = 0;
  for (size_t level = state.routine_conditionals; level < levels && level < NESTING_BITS; ++level) {
    nested += (state.nesting_ifs >> level) & 1U;
  }
  return nested;
}

bool nests_here(const HarbourState& state, const HarbourSettings& settings) {
  bool inside = state.in_routine && !state.between_routines;
  int nesting = settings.conditional_code;
  return nesting == IF_CODE_NESTED ||
         nesting == (inside ? IF_CODE_NESTED_INSIDE : IF_CODE_NESTED_OUTSIDE);
}

void note_nesting(HarbourState& state, Conditional conditional, int64_t column) {
  size_t level = state.conditional_depth;
  if (conditional == CONDITIONAL_IF && level < NESTING_BITS) {
    // A #if left at column 0 stands apart from the code, which stays at
    // its block's column.
    uint64_t bit = uint64_t{1} << level;
    state.nesting_ifs = column > 0 ? state.nesting_ifs | bit : state.nesting_ifs & ~bit;
  } else if (conditional == CONDITIONAL_ENDIF && level < NESTING_BITS) {
    state.nesting_ifs &= ~(uint64_t{1} << level);
  }
}

size_t nested_levels(const HarbourState& state, const HarbourSettings& settings, size_t levels) {
  return nests_here(state, settings) ? open_nesting_levels(state, levels) : 0;
}

bool keeps_nested_column(const HarbourState& state, const HarbourSettings& settings,
                         size_t levels) {
  if (state.in_routine && !state.between_routines) return false;
  if (levels == 0 || !nests_here(state, settings) || state.depth != routine_base(state)) {
    return false;
  }
  int64_t column = state.base_columns;
  int64_t step = settings.indent_step;
  return step > 0 && column % step == 0 && column / step <= static_cast<int64_t>(levels);
}

int64_t directive_indent(const HarbourState& state, const HarbourSettings& settings,
                         Conditional conditional) {
  size_t levels = conditional_levels(state, conditional);
  // Outside routines, where the file nests its own lines under #if lines,
  // each stays at the level it shows, up to the #if lines open there.
  if (keeps_nested_column(state, settings, levels)) return state.base_columns;
  // Inside one, a # line written in from column 0 (a #if whose code the
  // file nests, its #else and #endif, a #define among the statements)
  // stands with the code around it, which the #if's own is nested from.
  bool inside = state.in_routine && !state.between_routines;
  bool nesting = inside && nests_here(state, settings) && state.base_columns > 0;
  if (settings.directive_column == DIRECTIVES_AT_CODE || nesting) {
    auto nested = static_cast<int64_t>(nested_levels(state, settings, levels));
    // After a routine's closing RETURN the code is the file's, at the
    // routine's column.
    if (state.between_routines)
      return routine_column(state, settings) + nested * settings.indent_step;
    return level_indent(state, settings, state.depth) + nested * settings.indent_step;
  }
  if (settings.directive_column != DIRECTIVES_NESTED) return 0;
  return static_cast<int64_t>(conditional_levels(state, conditional)) * settings.indent_step;
}

// #if 0: the code up to its #else or #endif is never compiled.
bool is_if_zero(const char* text, size_t length, size_t start) {
  size_t position = skip_blanks(text, length, start + 1);
  position = skip_blanks(text, length, word_end(text, length, position));
  return position < length && text[position] == '0' &&
         (position + 1 >= length || !is_word_byte(text[position + 1]));
}

bool never_compiled_here(const HarbourState& state) {
  size_t known = state.conditional_depth < HARBOUR_CONDITIONAL_DEPTH ? state.conditional_depth
                                                                     : HARBOUR_CONDITIONAL_DEPTH;
  for (size_t level = 0; level < known; ++level) {
    if (state.branch_starts[level].never_compiled) return true;
  }
  return false;
}

// `never_compiled`: the #if line is #if 0.
void follow_conditional(HarbourState& state, Conditional conditional, bool never_compiled) {
  size_t level = state.conditional_depth;
  if (conditional == CONDITIONAL_IF) {
    if (level < HARBOUR_CONDITIONAL_DEPTH) {
      copy_branch_start(state, state.branch_starts[level]);
      state.branch_starts[level].never_compiled = never_compiled;
    }
    ++state.conditional_depth;
  } else if (conditional == CONDITIONAL_ELSE && level > 0 && level <= HARBOUR_CONDITIONAL_DEPTH) {
    copy_branch_start(state.branch_starts[level - 1], state);
    state.branch_starts[level - 1].never_compiled = false;
  } else if (conditional == CONDITIONAL_ENDIF && level > 0) {
    // The last branch's blocks go on, but those of code never compiled.
    if (level <= HARBOUR_CONDITIONAL_DEPTH && state.branch_starts[level - 1].never_compiled) {
      copy_branch_start(state.branch_starts[level - 1], state);
    }
    --state.conditional_depth;
  }
}

}  // namespace marqueth
