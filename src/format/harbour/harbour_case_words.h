// The words whose letters -C and -c change in the harbour dialect: the
// language's own keywords and the words of its standard commands, which
// the compiler and the preprocessor match in any case. Every other name is
// left as written, since the preprocessor's names are case-sensitive
// (#define K_ESC 27 makes K_ESC a constant and k_esc an unknown variable),
// and which names a program's headers define cannot be known from the file.
// The list is one sorted table of upper-case words; the statement words of
// harbour_keywords.h count too, with their Clipper abbreviations.
#pragma once

#include <cstddef>

namespace marqueth {

extern const char* const HARBOUR_CASE_WORDS[];
extern const size_t HARBOUR_CASE_WORD_COUNT;

// The longest word of the table.
constexpr size_t HARBOUR_CASE_WORD_MAX = 16;

// Whether the word (any case) is one whose letters may change.
bool is_harbour_case_word(const char* word, size_t length);

// Whether the word between dots is a literal or an operator (.T., .AND.).
bool is_harbour_dotted_word(const char* word, size_t length);

}  // namespace marqueth
