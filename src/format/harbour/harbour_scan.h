// HarbourScan follows a line of Clipper/Harbour code character by character
// to tell code from strings and comments: "..." and '...' strings, [...]
// strings where a bracket cannot index (after an operator or at the start),
// e"..." strings with backslash escapes, CCC's <<NAME>> ... <<NAME>> strings
// across lines, // and && comments to the end of the line and /* ... */
// comments across lines. It is fed the line in one or more pieces; strings
// and line comments end with the line, a block comment or a <<NAME>> string
// goes on into the next (a marker cut by a piece's end is not seen). While it scans it can change
// the letter case of the keywords in a copy of the text (harbour_case_words.h), never of names,
// strings or comments. A word is changed once it has ended within its
// piece; one that runs on past a piece's end is left as written.
// Only the words whose case the compiled program cannot see change: those
// the statement's StatementCase names (its leading keywords, the clauses
// of FOR, SET and declarations, NIL and SELF in expressions outside
// parentheses) and the dotted words, but never a word the file #defines (a #define name is
// case-sensitive). Any other word may be a name, or text the preprocessor
// turns into a string (SET CONSOLE OFF, INDEX ON key, a class's member
// names), and is left as it stands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/harbour/harbour_case_words.h"

namespace marqueth {

enum ScanMode : int {
  SCAN_CODE,
  SCAN_STRING,
  SCAN_LINE_COMMENT,
  SCAN_BLOCK_COMMENT,
  SCAN_MARKED_STRING,  // inside <<NAME>> ... <<NAME>>
};

constexpr size_t STRING_MARKER_MAX = 32;  // the longest NAME of a <<NAME>> string

enum CodeblockHeader : int { NO_HEADER, AFTER_BRACE, IN_PARAMETERS };

// The keywords of a statement besides its leading ones, at its own level
// (outside parentheses).
enum StatementClauses : uint8_t {
  CLAUSES_NONE,
  CLAUSES_FOR,          // FOR ... TO ... STEP, FOR EACH ... IN ... DESCEND
  CLAUSES_SET,          // SET name TO: TO as the third word
  CLAUSES_DECLARATION,  // LOCAL x AS type
};

// Which words of a statement are keywords in their places.
struct StatementCase {
  uint8_t leading_words;  // its first words that are keywords: 0, 1 or 2
  uint8_t clauses;        // a StatementClauses
  bool expression;        // NIL and SELF at its own level are the language's own
  // A command, which may make strings of any of its words: none of them
  // changes but its leading words and clauses, dotted words neither, nor
  // those of the statements after its ';' on the line (a command of the
  // program's own may take them too).
  bool keeps_all;
};

constexpr size_t DEFINED_CASE_WORD_COUNT = 16;  // the #define names that are case words, kept

struct HarbourScan {
  int mode;                        // a ScanMode
  char closing;                    // the byte that ends the current string
  bool escapes;                    // the current string is an e"..." string
  bool escaped;                    // the byte before was a backslash in such a string
  bool after_operand;              // the last token could be indexed: a [ there is no string
  bool ends_in_semicolon;          // the last code byte of the line so far is ';'
  char previous;                   // the byte before, in code
  size_t word_length;              // letters, digits and _ right before, in code
  int statement_tokens;            // tokens of the statement so far, counted up to 2
  int codeblock_header;            // a CodeblockHeader: how far a {|params| has come
  bool ends_in_codeblock_header;   // the last code of the line so far is {|params|
  char* word_copy;                 // where the word being read starts in the copy, if there
  char before_word;                // the byte before that word
  char marker[STRING_MARKER_MAX];  // the NAME of the <<NAME>> string the scan is in
  size_t marker_length;
  bool ends_in_brace;            // the last code byte of the line so far is '{'
  size_t inline_match;           // letters of HB_INLINE matched by the word being read
  bool saw_inline;               // the statement so far has the word HB_INLINE
  StatementCase statement_case;  // the current statement's keywords
  int statement_words;           // words of the statement begun so far
  int word_index;                // the place of the word being read in its statement
  int depth;                     // parentheses, brackets and braces open in the statement
  size_t comment_start;          // where in the piece a // or && comment after code began
  // The case words the file #defines, in upper case: left as written.
  char defined[DEFINED_CASE_WORD_COUNT][HARBOUR_CASE_WORD_MAX];
  uint8_t defined_lengths[DEFINED_CASE_WORD_COUNT];
  size_t defined_count;
};

// Where case is changed: 'A' for upper case, 'a' for lower, 0 for none.
constexpr char NO_CASE_CHANGE = 0;

// The start of a line: strings and line comments have ended.
void start_scan_line(HarbourScan& scan, bool continues_statement);

// Follows text[0, length); where `copy` is not null and `target_case` is
// not NO_CASE_CHANGE, the keywords of code in copy[0, length) take that case.
// Stops after a ';' in code, where another statement may follow on the same
// line; returns how many bytes it followed.
size_t scan_harbour_text(HarbourScan& scan, const char* text, size_t length, char* copy,
                         char target_case);

// Where no keyword changes case, the start of a whole line, text[0,
// length), passed over as its scan would pass over it, with `scan` as
// start_scan_line left it: the bytes before the first that may open a
// string, a comment, a code block or a <<NAME>> string or be a ';' (in a
// line comment, all of them, and so in a block comment that the line does
// not end; in one that it ends or in such a string, none),
// and on past each "...", '...' or [...] string that closes on the line
// (not an e"..." one), each bracket that indexes, each / and & that starts
// no comment, each < that starts no <<NAME>>, and each brace or code
// block head {|params| that code on the line follows.
// They leave the scan in code, its state told by their first two tokens,
// their last ones and the words HB_INLINE among them; its depth of
// parentheses, which only case changes read, is left as it was. A line of
// none of those bytes is passed over whole and changes nothing: it ends in
// code, with no ';', '{' or code block to carry on, and the rest of the
// state is set afresh before it is read again. Returns how many bytes it
// passed over: the rest goes through scan_harbour_text.
// There are LOAD_SLACK readable bytes behind text + length, as behind a
// reader's line.
size_t pass_over_plain_start(HarbourScan& scan, const char* text, size_t length);

// A statement begins (at the line's start or after a ';'): these are its
// keywords.
void start_statement_case(HarbourScan& scan, StatementCase statement_case);

// The word text[0, length) is a #define name: where it is a case word, it
// is no longer changed anywhere after.
void learn_defined_name(HarbourScan& scan, const char* text, size_t length);

// A new piece of text: a word begun in the last one is not changed.
void start_scan_piece(HarbourScan& scan);

// The end of the line: the word it ends with, if any, is a whole word.
void end_scan_line(HarbourScan& scan, char* copy_end, char target_case);

// The depth of C braces after text[0, length), a line of the C code that
// follows HB_INLINE( ... ) {, from `depth` before it; braces in C strings,
// character constants and comments within the line do not count. At 0 the
// C code has ended.
size_t follow_c_braces(const char* text, size_t length, size_t depth);

}  // namespace marqueth
