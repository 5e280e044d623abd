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
