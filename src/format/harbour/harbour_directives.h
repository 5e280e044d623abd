// The harbour dialect's preprocessor lines: #pragma names, the #if lines
// that each #else branch starts again from (the blocks as the #if found
// them, kept in HarbourState), the column of a preprocessor line, and the
// #define names that -C and -c leave alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/harbour/harbour_scan.h"
#include "format/harbour/harbour_state.h"

namespace marqueth {

// The line at text[start] (its '#') is #pragma `what` (upper case).
bool matches_pragma(const char* text, size_t length, size_t start, const char* what);

enum Conditional { NOT_CONDITIONAL, CONDITIONAL_IF, CONDITIONAL_ELSE, CONDITIONAL_ENDIF };

// #if, #ifdef, #ifndef; #else, #elif; #endif.
Conditional conditional_of(const char* text, size_t length, size_t start);

// #define NAME: the name is case-sensitive, and -C and -c leave it alone.
void learn_define(HarbourScan& scan, const char* text, size_t length, size_t start);

// A preprocessor line's column: 0, one step for each #if around it (a
// #else or #endif stands at its #if's), or the level of the code.
size_t conditional_levels(const HarbourState& state, Conditional conditional);
// The #if lines open below `levels` that nest the code at the current
// line inside a routine, whatever the settings: those opened inside it
// written in from column 0.
size_t open_nesting_levels(const HarbourState& state, size_t levels);

// Whether the current place nests code under #if lines by the settings.
bool nests_here(const HarbourState& state, const HarbourSettings& settings);

// A #if line at `column` (its blanks' columns): whether it nests its
// code, remembered for its level, or forgotten at its #endif.
void note_nesting(HarbourState& state, Conditional conditional, int64_t column);

// Outside routines, where the settings nest code under #if lines: whether
// the current line, at the top level, stays at its own column, a multiple
// of the step up to `levels` of them.
bool keeps_nested_column(const HarbourState& state, const HarbourSettings& settings, size_t levels);

// The #if levels that the code at the current line is nested by: those
// opened inside its routine, or outside routines all of them; 0 where the
// settings nest no such code. `levels`: the #if lines open there.
size_t nested_levels(const HarbourState& state, const HarbourSettings& settings, size_t levels);

int64_t directive_indent(const HarbourState& state, const HarbourSettings& settings,
                         Conditional conditional);

// #if 0: the code up to its #else or #endif is never compiled.
bool is_if_zero(const char* text, size_t length, size_t start);

// Whether the current line lies in code never compiled, under a #if 0 up
// to its #else or #endif.
bool never_compiled_here(const HarbourState& state);

// The blocks at a #if, #else or #endif line: a #if keeps them, each #else
// branch starts from them again. `never_compiled`: the #if line is #if 0.
void follow_conditional(HarbourState& state, Conditional conditional, bool never_compiled);

}  // namespace marqueth
