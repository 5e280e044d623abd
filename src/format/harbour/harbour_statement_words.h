// The first words of a harbour statement, as far as the rules need them:
// the keyword each word is (harbour_keywords.h), whether the first word is
// a variable's or function's name instead (assigned, indexed, called),
// and the common words that still begin a statement of their own
// (namespaces, declarations, a class's section labels). Also the keywords
// whose letters -C and -c change (case_of_statement), and the words of a
// statement as the compiler reads them where the file's own #command
// rules rewrite it (compiled_words). Nothing here changes the text or
// allocates; positions are byte offsets into the line.
#pragma once

#include <cstddef>

#include "format/harbour/harbour_keywords.h"
#include "format/harbour/harbour_scan.h"
#include "format/harbour/harbour_state.h"

namespace marqueth {

// The first words of a statement, as far as the rules need them.
struct StatementWords {
  HarbourWord first;
  size_t first_end;  // where the first word ends: its start where none stands there
  HarbourWord second;
  bool has_second;          // an identifier follows the first word
  bool named_on_next_line;  // the first word ends the line's code with ';'
  bool alone;  // nothing but blanks or a comment follows the first word, or a ";" and a statement
  bool is_variable;          // the first word is assigned, indexed or called: no keyword
  bool opens_namespace;      // RUNTIME, OPTIONAL or IMPLEMENTS NAMESPACE name
  bool second_is_namespace;  // WITH NAMESPACE, END NAMESPACE
  bool names_namespace;      // NAMESPACE name: the namespace of the rest of the file
  bool declares;             // LOCAL, PRIVATE, PUBLIC, MEMVAR or FIELD and a name
  bool labels_section;       // EXPORTED:, HIDDEN: ... (a word and a lone colon)
  bool then_statement;       // IF condition THEN statement, all on the line: no block
};

// The keyword of the word at text[position]; position moves past the word.
HarbourWord read_word(const char* text, size_t length, size_t& position);

// A comment starts at text[position]: //, /* or &&.
bool starts_comment(const char* text, size_t length, size_t position);

// The words of the statement that starts at text[start], read into
// `words` where the caller keeps them, so that no copy is made.
void read_statement_words(const char* text, size_t length, size_t start, StatementWords& words);

// Whether the second word names a block that END closes: END IF, END
// SEQUENCE, END NAMESPACE ...
bool names_end_block(const StatementWords& words);

// The keywords of the statement at text[start], from its first words.
StatementCase case_of_statement(const StatementWords& words, const char* text, size_t length,
                                size_t start);

// The statement at text[start] as the compiler reads it, and its case.
// `written` takes the words as they stand in the line.
StatementWords compiled_words(const HarbourState& state, const char* text, size_t length,
                              size_t start, StatementCase& statement_case, StatementWords& written);

}  // namespace marqueth
