#include "format/harbour/harbour_rules.h"

#include <cstring>
#include <string_view>

#include "format/ascii_text.h"
#include "format/harbour/harbour_case_words.h"
#include "format/harbour/harbour_keywords.h"
#include "format/harbour/harbour_problems.h"
#include "format/house_style.h"
#include "format/leading_blanks.h"

namespace marqueth {

namespace {

// Where only the blocks are wanted, not a line's place, any step will do.
constexpr int64_t INDENT_STEP_FOR_BLOCKS_ONLY = 1;
constexpr size_t NOT_OPEN = ~static_cast<size_t>(0);

// The first words of a statement, as far as the rules need them.
struct StatementWords {
  HarbourWord first;
  HarbourWord second;
  bool has_second;           // an identifier follows the first word
  bool named_on_next_line;   // the first word ends the line's code with ';'
  bool alone;                // nothing but blanks or a comment follows the first word
  bool is_variable;          // the first word is assigned, indexed or called: no keyword
  bool opens_namespace;      // RUNTIME, OPTIONAL or IMPLEMENTS NAMESPACE name
  bool second_is_namespace;  // WITH NAMESPACE, END NAMESPACE
  bool names_namespace;      // NAMESPACE name: the namespace of the rest of the file
  bool declares;             // LOCAL, PRIVATE, PUBLIC, MEMVAR or FIELD and a name
  bool labels_section;       // EXPORTED:, HIDDEN: ... (a word and a lone colon)
};

// The keyword of the word at text[position]; position moves past the word.
// The word is upper-cased straight into the table's packed form, and only
// where it is no longer than a keyword.
HarbourWord read_word(const char* text, size_t length, size_t& position) {
  size_t start = position;
  position = word_end(text, length, position);
  size_t word_length = position - start;
  if (word_length == 0 || word_length > HARBOUR_WORD_MAX) return HW_NONE;
  uint64_t low = 0;
  uint64_t high = 0;
  for (size_t i = 0; i < word_length; ++i) {
    uint64_t byte = static_cast<unsigned char>(ascii_upper(text[start + i]));
    if (i < 8) {
      low |= byte << (8 * i);
    } else {
      high |= byte << (8 * (i - 8));
    }
  }
  return find_packed_harbour_word(low, high, word_length);
}

bool starts_comment(const char* text, size_t length, size_t position) {
  if (position + 1 >= length) return false;
  char c = text[position];
  char next = text[position + 1];
  return (c == '/' && (next == '/' || next == '*')) || (c == '&' && next == '&');
}

// Keywords that take an expression may have it in parentheses right after
// them, IF(x); any other word followed by one is a function call.
bool takes_expression(HarbourWord word) {
  return word == HW_IF || word == HW_ELSEIF || word == HW_WHILE || word == HW_CASE ||
         word == HW_SWITCH || word == HW_RETURN;
}

// The commas directly inside the parentheses that open at text[open], up to
// their close or the line's end: IF( c, a, b ) is the inline IF, a call.
int top_level_commas(const char* text, size_t length, size_t open) {
  int depth = 0;
  int commas = 0;
  char closing = 0;  // the quote that ends the string the count is in
  for (size_t i = open; i < length; ++i) {
    char c = text[i];
    if (closing != 0) {
      if (c == closing) closing = 0;
    } else if (c == '"' || c == '\'') {
      closing = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) break;
    } else if (c == ',' && depth == 1) {
      ++commas;
    } else if (starts_comment(text, length, i)) {
      break;
    }
  }
  return commas;
}

// Code goes on after text[position]: an operand follows a prefix ++ or --.
bool operand_follows(const char* text, size_t length, size_t position) {
  size_t next = skip_blanks(text, length, position);
  return next < length && text[next] != ';' && !starts_comment(text, length, next);
}

// After the first word: an assignment, an alias, a message, an index or a
// call make the word a variable or function of that name. IF followed by
// parentheses with three arguments is the inline IF; a keyword that takes
// an expression keeps its meaning before a prefix ++ or -- (IF ++n > 3).
bool is_used_as_variable(const char* text, size_t length, size_t word_end, HarbourWord first) {
  if (word_end < length) {
    char c = text[word_end];
    char next = word_end + 1 < length ? text[word_end + 1] : 0;
    if (c == '(' && !takes_expression(first)) return true;
    if (c == '[' || (c == ':' && next != ':' && next != '=')) return true;
  }
  size_t position = skip_blanks(text, length, word_end);
  if (position >= length) return false;
  char c = text[position];
  char next = position + 1 < length ? text[position + 1] : 0;
  if (c == '(' && first == HW_IF) return top_level_commas(text, length, position) == 2;
  if (next == '=' &&
      (c == ':' || c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '^')) {
    return true;
  }
  if ((c == '+' && next == '+') || (c == '-' && next == '-')) {
    return !takes_expression(first) || !operand_follows(text, length, position + 2);
  }
  if (c == '-' && next == '>') return true;
  return c == '=' && next != '=';
}

// Whether the word text[position, end) is `name` (upper case, `length`
// bytes), in any case.
bool is_word(const char* text, size_t position, size_t end, const char* name, size_t length) {
  if (end - position != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (ascii_upper(text[position + i]) != name[i]) return false;
  }
  return true;
}

// The word at text[position] is `name` (upper case); position moves past it
// and the blanks after it.
template <size_t SIZE>
bool take_word(const char* text, size_t length, size_t& position, const char (&name)[SIZE]) {
  size_t end = word_end(text, length, position);
  if (!is_word(text, position, end, name, SIZE - 1)) return false;
  position = skip_blanks(text, length, end);
  return true;
}

// xHarbour's RUNTIME, OPTIONAL and IMPLEMENTS NAMESPACE name open a block up
// to END. NAMESPACE name alone is left a statement: in CCC it names the
// namespace of the whole file, with no END. These words are no keywords of
// the table: they are common names, which -C and -c must leave alone. The
// first word is read once, and told by its length.
bool opens_namespace(const char* text, size_t length, size_t start) {
  size_t end = word_end(text, length, start);
  bool opener = false;
  switch (end - start) {
    case 7:
      opener = is_word(text, start, end, "RUNTIME", 7);
      break;
    case 8:
      opener = is_word(text, start, end, "OPTIONAL", 8);
      break;
    case 10:
      opener = is_word(text, start, end, "IMPLEMENTS", 10);
      break;
    default:
      break;
  }
  if (!opener) return false;
  size_t position = skip_blanks(text, length, end);
  size_t name = position;
  return take_word(text, length, position, "NAMESPACE") && position > name && position < length &&
         is_word_byte(text[position]) && is_blank(text[position - 1]);
}

// The word at text[position] is one of `names` (upper case); position
// moves past it and the blanks after it. The word is measured once, so that
// most words, of no listed length, cost one comparison each.
template <size_t N>
bool take_any_word(const char* text, size_t length, size_t& position,
                   const std::string_view (&names)[N]) {
  size_t end = position;
  while (end < length && is_word_byte(text[end])) ++end;
  size_t word_length = end - position;
  for (std::string_view name : names) {
    if (name.size() != word_length) continue;
    size_t i = 0;
    while (i < word_length && ascii_upper(text[position + i]) == name[i]) ++i;
    if (i == word_length) {
      position = skip_blanks(text, length, end);
      return true;
    }
  }
  return false;
}

// LOCAL, PRIVATE, PUBLIC, MEMVAR or FIELD followed by a name. (STATIC is a
// keyword, for its routines.) Common words besides: no keywords of the table.
constexpr std::string_view DECLARATION_WORDS[] = {"LOCAL", "PRIVATE", "PUBLIC", "MEMVAR", "FIELD"};
bool declares_variables(const char* text, size_t length, size_t start) {
  size_t position = start;
  if (!take_any_word(text, length, position, DECLARATION_WORDS)) return false;
  return position < length && is_word_byte(text[position]) && is_blank(text[position - 1]) &&
         !is_used_as_variable(text, length, position, HW_NONE);
}

// A class's section label: one of its words, then a colon of its own.
constexpr std::string_view SECTION_WORDS[] = {"EXPORTED", "EXPORT",    "HIDDEN", "PROTECTED",
                                              "VISIBLE",  "PUBLISHED", "PUBLIC", "PRIVATE"};
bool labels_section(const char* text, size_t length, size_t start) {
  size_t position = start;
  if (!take_any_word(text, length, position, SECTION_WORDS)) return false;
  if (position >= length || text[position] != ':') return false;
  return position + 1 >= length || (text[position + 1] != ':' && text[position + 1] != '=');
}

// The first words that a statement of no keyword may still begin with, to
// open or name a namespace, declare variables or label a section: by first
// letter, a bit for each of their lengths.
constexpr std::string_view NAMESPACE_WORDS[] = {"RUNTIME", "OPTIONAL", "IMPLEMENTS", "NAMESPACE"};
struct LeadingWordTable {
  uint32_t lengths[26];
  bool valid;  // every word is upper case, and shorter than 32
};

template <size_t N>
constexpr void add_leading_words(LeadingWordTable& table, const std::string_view (&names)[N]) {
  for (std::string_view name : names) {
    if (name.empty() || name.size() >= 32 || name[0] < 'A' || name[0] > 'Z') {
      table.valid = false;
      continue;
    }
    table.lengths[name[0] - 'A'] |= 1u << name.size();
  }
}

constexpr LeadingWordTable make_leading_word_table() {
  LeadingWordTable table{};
  table.valid = true;
  add_leading_words(table, NAMESPACE_WORDS);
  add_leading_words(table, DECLARATION_WORDS);
  add_leading_words(table, SECTION_WORDS);
  return table;
}

constexpr LeadingWordTable LEADING_WORDS = make_leading_word_table();
static_assert(LEADING_WORDS.valid, "the leading words fit the table");

// Whether the word text[start, end) may be one of those words: most names
// are told apart by their first letter and length alone.
bool may_be_leading_word(const char* text, size_t start, size_t end) {
  size_t word_length = end - start;
  if (word_length == 0 || word_length >= 32) return false;
  char first = ascii_upper(text[start]);
  return first >= 'A' && first <= 'Z' &&
         (LEADING_WORDS.lengths[first - 'A'] >> word_length & 1u) != 0;
}

StatementWords read_statement_words(const char* text, size_t length, size_t start) {
  StatementWords words{};
  size_t position = start;
  words.first = read_word(text, length, position);
  if (words.first == HW_NONE) {
    if (!may_be_leading_word(text, start, position)) return words;
    words.opens_namespace = opens_namespace(text, length, start);
    size_t name = start;
    words.names_namespace = take_word(text, length, name, "NAMESPACE") && name < length &&
                            is_word_byte(text[name]) && name > start + 9;
    words.labels_section = labels_section(text, length, start);
    words.declares = !words.labels_section && declares_variables(text, length, start);
    return words;
  }
  words.is_variable = is_used_as_variable(text, length, position, words.first);
  size_t next = skip_blanks(text, length, position);
  words.alone = next >= length || starts_comment(text, length, next);
  words.named_on_next_line = next < length && text[next] == ';';
  if (next > position && next < length && is_word_byte(text[next])) {
    words.has_second = true;
    size_t second = next;
    words.second_is_namespace = take_word(text, length, second, "NAMESPACE");
    words.second = read_word(text, length, next);
  }
  return words;
}

bool upper_word_is(const char* text, size_t start, size_t end, const char* word) {
  size_t length = std::strlen(word);
  if (end - start != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (ascii_upper(text[start + i]) != word[i]) return false;
  }
  return true;
}

bool names_end_block(const StatementWords& words);

// The keywords of the statement at text[start], from its first words: a
// statement keyword and the word that completes it (DO WHILE, END IF,
// STATIC FUNCTION), the first word of a command, and of SET its name too.
// What follows a command's first word may be a name or text the command
// makes a string of, so it keeps its letters.
StatementCase case_of_statement(const StatementWords& words, const char* text, size_t length,
                                size_t start) {
  if (words.is_variable) return {0, CLAUSES_NONE, true, false};
  switch (words.first) {
    case HW_NONE: {
      size_t end = word_end(text, length, start);
      // @ ... SAY, GET and the GUI libraries' controls name their variables
      // and controls as strings.
      if (end == start) return {0, CLAUSES_NONE, text[start] != '@', text[start] == '@'};
      if (is_used_as_variable(text, length, end, HW_NONE)) return {0, CLAUSES_NONE, true, false};
      // A command of the program's own headers, or a #define.
      if (!is_harbour_case_word(text + start, end - start)) return {0, CLAUSES_NONE, false, true};
      if (upper_word_is(text, start, end, "SET")) return {2, CLAUSES_SET, false, true};
      if (upper_word_is(text, start, end, "LOCAL") || upper_word_is(text, start, end, "PRIVATE") ||
          upper_word_is(text, start, end, "PUBLIC") || upper_word_is(text, start, end, "MEMVAR") ||
          upper_word_is(text, start, end, "FIELD")) {
        return {1, CLAUSES_DECLARATION, true, false};
      }
      return {1, CLAUSES_NONE, false, true};
    }
    case HW_DO:
      return words.second == HW_WHILE || words.second == HW_CASE
                 ? StatementCase{2, CLAUSES_NONE, true, false}
                 : StatementCase{1, CLAUSES_NONE, false, false};
    case HW_END:
      return {static_cast<uint8_t>(names_end_block(words) ? 2 : 1), CLAUSES_NONE, false, false};
    case HW_BEGIN:
      return {static_cast<uint8_t>(words.second == HW_SEQUENCE ? 2 : 1), CLAUSES_NONE, true, false};
    case HW_STATIC:
    case HW_INIT:
    case HW_EXIT:
      if (words.second == HW_FUNCTION || words.second == HW_PROCEDURE) {
        return {2, CLAUSES_NONE, false, false};
      }
      return words.first == HW_STATIC ? StatementCase{1, CLAUSES_DECLARATION, true, false}
                                      : StatementCase{1, CLAUSES_NONE, false, false};
    case HW_WITH:
      return words.second == HW_OBJECT ? StatementCase{2, CLAUSES_NONE, true, false}
                                       : StatementCase{1, CLAUSES_NONE, false, false};
    case HW_CREATE:
      return {static_cast<uint8_t>(words.second == HW_CLASS ? 2 : 1), CLAUSES_NONE, false, false};
    case HW_FOR:
      return {1, CLAUSES_FOR, true, false};
    case HW_CLASS:
    case HW_FUNCTION:
    case HW_PROCEDURE:
    case HW_METHOD:
    case HW_TEXT:
      return {1, CLAUSES_NONE, false, false};
    default:
      return {1, CLAUSES_NONE, true, false};
  }
}

bool is_closer(const StatementWords& words);

// What a rule's result does to the blocks: the statement of its first one
// that begins with a keyword, unless a later one closes what it opens (IF
// <c> ; <s> ; END); no keyword at all, or a closer after, make a plain
// statement.
StatementWords result_words(const HarbourUserCommand& rule) {
  const char* text = rule.result;
  size_t length = rule.result_length;
  StatementWords found{};
  bool opened = false;
  for (size_t position = 0; position < length;) {
    size_t start = skip_blanks(text, length, position);
    StatementWords words = read_statement_words(text, length, start);
    if (opened && is_closer(words)) return StatementWords{};
    if (!opened && words.first != HW_NONE && !words.is_variable) {
      found = words;
      opened = true;
    }
    size_t end = start;
    char closing = 0;
    while (end < length && (closing != 0 || text[end] != ';')) {
      if (closing == 0 && (text[end] == '"' || text[end] == '\'')) {
        closing = text[end];
      } else if (closing != 0 && text[end] == closing) {
        closing = 0;
      }
      ++end;
    }
    position = end + 1;
  }
  return found;
}

// The statement at text[start] as the compiler reads it: where the file's
// own rule writes it (harbour_commands.h), as the rule's result, whose
// words keep their letters but its name's.
// `written` takes the words as they stand in the line, read once for both.
StatementWords compiled_words(const HarbourState& state, const char* text, size_t length,
                              size_t start, StatementCase& statement_case,
                              StatementWords& written) {
  written = read_statement_words(text, length, start);
  statement_case = case_of_statement(written, text, length, start);
  const HarbourUserCommand* rule = find_user_command(state.commands, text, length, start);
  if (rule == nullptr) return written;
  statement_case = {0, CLAUSES_NONE, false, true};
  return result_words(*rule);
}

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

int64_t level_indent(const HarbourState& state, const HarbourSettings& settings, size_t depth) {
  int64_t body = state.in_routine && !settings.flat_routines ? settings.indent_step : 0;
  size_t innermost = depth < HARBOUR_BLOCK_DEPTH ? depth : HARBOUR_BLOCK_DEPTH;
  int64_t shift = innermost > 0 ? state.block_shifts[innermost - 1] : 0;
  return body + static_cast<int64_t>(depth) * settings.indent_step + shift;
}

// The blocks that routines start inside: the namespaces open around them.
size_t routine_base(const HarbourState& state);

// Where a routine starts: column 0, or one step in for each namespace.
int64_t routine_column(const HarbourState& state, const HarbourSettings& settings) {
  size_t base = routine_base(state);
  int64_t shift = base > 0 && base <= HARBOUR_BLOCK_DEPTH ? state.block_shifts[base - 1] : 0;
  return static_cast<int64_t>(base) * settings.indent_step + shift;
}

// A new block's lines are shifted as those of the block around it.
void push_block(HarbourState& state, BlockKind kind, int64_t line_number, int64_t own_shift) {
  if (state.depth < HARBOUR_BLOCK_DEPTH) {
    state.blocks[state.depth] = kind;
    state.block_lines[state.depth] = line_number;
    state.block_shifts[state.depth] =
        own_shift + (state.depth > 0 ? state.block_shifts[state.depth - 1] : 0);
  }
  ++state.depth;
}

size_t find_block(const HarbourState& state, BlockKind kind) {
  size_t known = state.depth < HARBOUR_BLOCK_DEPTH ? state.depth : HARBOUR_BLOCK_DEPTH;
  for (size_t i = known; i > 0; --i) {
    if (state.blocks[i - 1] == kind) return i - 1;
  }
  return NOT_OPEN;
}

// Harbour's TRY is BEGIN SEQUENCE under another name (hbcompat.ch and the
// GUI libraries' headers translate one into the other), so the middles and
// closers of either find the innermost of both.
size_t find_sequence_block(const HarbourState& state, BlockKind kind) {
  if (kind != BLOCK_SEQUENCE && kind != BLOCK_TRY) return find_block(state, kind);
  size_t sequence = find_block(state, BLOCK_SEQUENCE);
  size_t try_block = find_block(state, BLOCK_TRY);
  if (sequence == NOT_OPEN) return try_block;
  if (try_block == NOT_OPEN) return sequence;
  return sequence > try_block ? sequence : try_block;
}

size_t routine_base(const HarbourState& state) {
  size_t namespace_block = find_block(state, BLOCK_NAMESPACE);
  return namespace_block == NOT_OPEN ? 0 : namespace_block + 1;
}

size_t find_branching_block(const HarbourState& state) {
  size_t do_case = find_block(state, BLOCK_CASE);
  size_t switch_block = find_block(state, BLOCK_SWITCH);
  if (do_case == NOT_OPEN) return switch_block;
  if (switch_block == NOT_OPEN) return do_case;
  return do_case > switch_block ? do_case : switch_block;
}

// The blocks that END followed by a word closes: END IF, END SEQUENCE ...
struct EndName {
  HarbourWord word;
  BlockKind block;
};
constexpr EndName END_NAMES[] = {
    {HW_IF, BLOCK_IF},
    {HW_DO, BLOCK_WHILE},
    {HW_WHILE, BLOCK_WHILE},
    {HW_CASE, BLOCK_CASE},
    {HW_FOR, BLOCK_FOR},
    {HW_SWITCH, BLOCK_SWITCH},
    {HW_SEQUENCE, BLOCK_SEQUENCE},
    {HW_TRY, BLOCK_TRY},
    {HW_WITH, BLOCK_WITH},
    {HW_OBJECT, BLOCK_WITH},
    {HW_CLASS, BLOCK_CLASS},
};

// The closers and middles that belong to one kind of block and do nothing
// else. (CASE, OTHERWISE, DEFAULT and ENDCASE also get blank lines.)
struct BlockLine {
  HarbourWord word;
  bool closes;  // a closer; else a middle
  BlockKind block;
  BlockWord name;
};
constexpr BlockLine BLOCK_LINES[] = {
    {HW_ELSEIF, false, BLOCK_IF, WORD_ELSEIF},
    {HW_ELSE, false, BLOCK_IF, WORD_ELSE},
    {HW_ENDIF, true, BLOCK_IF, WORD_ENDIF},
    {HW_ENDDO, true, BLOCK_WHILE, WORD_ENDDO},
    {HW_NEXT, true, BLOCK_FOR, WORD_NEXT},
    {HW_ENDSWITCH, true, BLOCK_SWITCH, WORD_ENDSWITCH},
    {HW_RECOVER, false, BLOCK_SEQUENCE, WORD_RECOVER},
    {HW_ALWAYS, false, BLOCK_SEQUENCE, WORD_ALWAYS},
    {HW_ENDSEQUENCE, true, BLOCK_SEQUENCE, WORD_ENDSEQUENCE},
    {HW_CATCH, false, BLOCK_TRY, WORD_CATCH},
    {HW_FINALLY, false, BLOCK_TRY, WORD_FINALLY},
    {HW_ENDTRY, true, BLOCK_TRY, WORD_ENDTRY},
    {HW_ENDWITH, true, BLOCK_WITH, WORD_ENDWITH},
    {HW_ENDCLASS, true, BLOCK_CLASS, WORD_ENDCLASS},
};

constexpr bool block_lines_name_keywords() {
  for (const BlockLine& entry : BLOCK_LINES) {
    if (entry.word == HW_NONE) return false;
  }
  return true;
}
// So that a statement of no keyword need not look.
static_assert(block_lines_name_keywords(), "every closer and middle is a keyword");

bool names_end_block(const StatementWords& words) {
  if (!words.has_second) return false;
  if (words.second_is_namespace) return true;
  for (const EndName& name : END_NAMES) {
    if (name.word == words.second) return true;
  }
  return false;
}

struct Decider {
  HarbourState& state;
  const HarbourSettings& settings;
  HarbourLine& line;

  // The line's number in the output, once its blank line before is written.
  int64_t here() const {
    return state.line_number + (line.spacing_before && settings.blank_before_blocks ? 1 : 0);
  }

  void statement() {
    line.indent = level_indent(state, settings, state.depth);
    line.depth = state.depth;
    if (line.role == ROLE_CARRIED) line.role = ROLE_STATEMENT;
  }

  // At the top level of a routine's body.
  bool routine_level() const { return state.in_routine && state.depth == routine_base(state); }

  // A declaration or the closing RETURN: with the body, or at the
  // routine's column where the house style puts it there.
  void routine_line(HarbourRole role, bool at_routine) {
    line.role = role;
    statement();
    if (at_routine) line.indent = routine_column(state, settings);
  }

  // Past the stack the blocks have no kind: a closer or a middle there is
  // taken as the innermost block's, unchecked.
  bool past_stack() const { return state.depth > HARBOUR_BLOCK_DEPTH; }

  void open(BlockKind kind) {
    statement();
    line.spacing_before = true;
    // Where CASE stands one step in, the whole of the block does.
    bool branches = kind == BLOCK_CASE || kind == BLOCK_SWITCH;
    push_block(state, kind, here(), branches && settings.case_indented ? settings.indent_step : 0);
    ++state.counters.opened[kind];
  }

  // A middle line (ELSE, CASE, RECOVER ...) stands at its block's opener;
  // the blocks still open inside that block end there.
  void branch(size_t block, BlockKind own, BlockWord word) {
    if (line.role == ROLE_CARRIED) line.role = ROLE_BRANCH;
    if (past_stack()) {
      line.indent = level_indent(state, settings, state.depth - 1);
      line.depth = state.depth - 1;
      return;
    }
    if (block == NOT_OPEN) {
      note_middle_outside(settings.diagnostics, word, own, here());
      return statement();
    }
    note_blocks_cut(state, settings.diagnostics, block + 1, word, here());
    state.depth = block + 1;
    line.indent = level_indent(state, settings, block);
    line.depth = block;
    if (line.role == ROLE_CASE && settings.case_indented) line.indent += settings.indent_step;
  }

  void close(BlockKind kind, BlockWord word) {
    line.role = ROLE_CLOSER;
    size_t block = find_sequence_block(state, kind);
    if (past_stack()) {
      --state.depth;
    } else if (block != NOT_OPEN) {
      note_blocks_cut(state, settings.diagnostics, block + 1, word, here());
      state.depth = block;
      if (kind == BLOCK_NAMESPACE) state.in_routine = false;
    } else {
      note_closer_without_opener(settings.diagnostics, word, kind, here());
    }
    statement();
    ++state.counters.closed[kind];
    line.spacing_after = true;
  }

  void close_innermost() {
    line.role = ROLE_CLOSER;
    // END alone is the language's: it ends the command blocks on its way.
    while (state.depth > 0 && state.depth <= HARBOUR_BLOCK_DEPTH &&
           is_command_block(state.blocks[state.depth - 1])) {
      --state.depth;
    }
    if (state.depth == 0 && state.file_namespace) {
      // xHarbour ends the file's NAMESPACE name with END; CCC never does.
      state.file_namespace = false;
      return statement();
    }
    if (state.depth == 0) {
      note_closer_without_opener(settings.diagnostics, WORD_END, ANY_BLOCK, here());
      return statement();
    }
    --state.depth;
    if (state.depth < HARBOUR_BLOCK_DEPTH) {
      ++state.counters.closed[state.blocks[state.depth]];
      if (state.blocks[state.depth] == BLOCK_NAMESPACE) state.in_routine = false;
    }
    statement();
    line.spacing_after = true;
  }

  void routine() {
    leave_routine();
    line.indent = routine_column(state, settings);
    line.depth = state.depth;
    line.role = ROLE_ROUTINE;
    state.in_routine = true;
    state.routine_started = true;
  }

  // Back to where routines start: the blocks inside the innermost namespace end.
  void leave_routine() {
    size_t base = routine_base(state);
    note_blocks_left_open(state, settings.diagnostics, base);
    state.depth = base;
    state.in_routine = false;
  }

  // A class declaration stands outside every routine, like one; so does a
  // namespace.
  void open_outside_routines(BlockKind kind) {
    leave_routine();
    line.role = ROLE_CLASS;
    open(kind);
  }

  // EXPORTED: and the like, one step in like the members, or at the
  // class's column.
  void section() {
    line.role = ROLE_SECTION;
    statement();
    size_t class_block = find_block(state, BLOCK_CLASS);
    if (settings.sections_at_class && class_block != NOT_OPEN && class_block + 1 == state.depth) {
      line.indent = level_indent(state, settings, class_block);
      line.depth = class_block;
    }
  }

  void end_word(const StatementWords& words) {
    if (!words.has_second) return close_innermost();
    if (words.second_is_namespace) return close(BLOCK_NAMESPACE, WORD_END);
    for (const EndName& name : END_NAMES) {
      if (name.word == words.second) return close(name.block, WORD_END);
    }
    // END of a command's own block, such as END WINDOW: the program's
    // headers make it a command.
    return statement();
  }

  bool in_class() const { return find_block(state, BLOCK_CLASS) != NOT_OPEN; }

  // The closer of a command block open above the innermost block of the
  // language closes it and those open inside it; any other stays a
  // statement, so that a closer the file does not show as one changes
  // nothing.
  bool close_command(const char* text, size_t length, size_t start) {
    char word[COMMAND_WORD_MAX + 1];
    if (past_stack() || !command_closer_word(text, length, start, word)) return false;
    for (size_t i = state.depth; i > 0 && is_command_block(state.blocks[i - 1]); --i) {
      if (!pair_closes_with(*settings.commands, state.blocks[i - 1] - COMMAND_BLOCK_BASE, word)) {
        continue;
      }
      state.depth = i - 1;
      line.role = ROLE_CLOSER;
      statement();
      return true;
    }
    return false;
  }

  // A plain statement that opens a known command block: never counted.
  void open_command(const char* text, size_t length, size_t start) {
    if (state.depth >= HARBOUR_BLOCK_DEPTH) return;
    int pair = command_opener(*settings.commands, text, length, start);
    if (pair < 0) return;
    push_block(state, static_cast<BlockKind>(COMMAND_BLOCK_BASE + pair), here(), 0);
  }

  bool names_routine(const StatementWords& words) const {
    return words.second == HW_FUNCTION || words.second == HW_PROCEDURE;
  }

  void decide(const StatementWords& words);
};

void Decider::decide(const StatementWords& words) {
  if (words.is_variable) return statement();
  // A statement of no keyword, most of them, is none of these.
  if (words.first != HW_NONE) {
    for (const BlockLine& entry : BLOCK_LINES) {
      if (entry.word != words.first) continue;
      if (entry.closes) return close(entry.block, entry.name);
      return branch(find_sequence_block(state, entry.block), entry.block, entry.name);
    }
  }
  switch (words.first) {
    case HW_IF:
      return open(BLOCK_IF);
    case HW_DO:
      if (words.second == HW_WHILE) return open(BLOCK_WHILE);
      if (words.second == HW_CASE) return open(BLOCK_CASE);
      return statement();
    case HW_WHILE:
      return open(BLOCK_WHILE);
    case HW_CASE:
    case HW_OTHERWISE:
      line.spacing_before = true;
      line.role = ROLE_CASE;
      return branch(find_branching_block(state), BLOCK_CASE,
                    words.first == HW_CASE ? WORD_CASE : WORD_OTHERWISE);
    case HW_DEFAULT:
      if (!words.alone) return statement();
      line.spacing_before = true;
      line.role = ROLE_CASE;
      return branch(find_block(state, BLOCK_SWITCH), BLOCK_SWITCH, WORD_DEFAULT);
    case HW_ENDCASE:
      line.spacing_before = true;
      return close(BLOCK_CASE, WORD_ENDCASE);
    case HW_FOR:
      return open(BLOCK_FOR);
    case HW_SWITCH:
      return open(BLOCK_SWITCH);
    case HW_BEGIN:
      // CCC writes a sequence as BEGIN alone.
      return words.second == HW_SEQUENCE || words.alone ? open(BLOCK_SEQUENCE) : statement();
    case HW_TRY:
      return words.alone ? open(BLOCK_TRY) : statement();
    case HW_WITH:
      // WITH NAMESPACE x: a section of code that names x's members alone.
      return words.second == HW_OBJECT || words.second_is_namespace ? open(BLOCK_WITH)
                                                                    : statement();
    case HW_CLASS:
      return words.has_second && !in_class() ? open_outside_routines(BLOCK_CLASS) : statement();
    case HW_CREATE:
      return words.second == HW_CLASS ? open_outside_routines(BLOCK_CLASS) : statement();
    case HW_END:
      return end_word(words);
    case HW_FUNCTION:
    case HW_PROCEDURE:
      return words.has_second || words.named_on_next_line ? routine() : statement();
    case HW_METHOD:
      return words.has_second && !in_class() ? routine() : statement();
    case HW_STATIC:
      if (names_routine(words)) return routine();
      if (routine_level()) return routine_line(ROLE_DECLARATION, settings.declarations_at_routine);
      return statement();
    case HW_INIT:
    case HW_EXIT:
      return names_routine(words) ? routine() : statement();
    case HW_RETURN:
      if (routine_level()) return routine_line(ROLE_RETURN, settings.return_at_routine);
      return statement();
    default:
      if (words.names_namespace) state.file_namespace = true;
      if (words.opens_namespace) return open_outside_routines(BLOCK_NAMESPACE);
      if (words.labels_section && in_class()) return section();
      if (words.declares && routine_level()) {
        return routine_line(ROLE_DECLARATION, settings.declarations_at_routine);
      }
      return statement();
  }
}

// A line that belongs to the statement, comment or block before it keeps
// its offset from that statement's first line; unmoved, it keeps its very
// blanks, and so does a blank line.
HarbourLine offset_line(const HarbourState& state, const HarbourSettings& settings,
                        const char* text, size_t length, size_t blanks) {
  HarbourLine line{};
  int64_t shift = state.base_indent - state.base_columns;
  if (shift == 0 || blanks == length) return line;
  int64_t indent = blank_columns(text, blanks, settings.tab_width) + shift;
  line.indent = indent > 0 ? indent : 0;
  line.text_start = blanks;
  line.shifted = true;
  line.shift = shift;
  return line;
}

bool is_line_comment(const char* text, size_t length, size_t start) {
  char c = text[start];
  if (c == '*') return true;
  if (start + 1 < length &&
      ((c == '/' && text[start + 1] == '/') || (c == '&' && text[start + 1] == '&'))) {
    return true;
  }
  size_t position = start;
  return read_word(text, length, position) == HW_NOTE &&
         (position >= length || is_blank(text[position]));
}

// A comment that is a rule across the page, "*-----*" or "//=====": its
// marker, then one character of - = * # ~ _ + repeated, blanks around it.
constexpr size_t FEWEST_RULE_BYTES = 8;
bool is_banner(const char* text, size_t length, size_t start) {
  size_t position = start;
  while (position < length &&
         (text[position] == '*' || text[position] == '/' || text[position] == '&')) {
    ++position;
  }
  position = skip_blanks(text, length, position);
  if (position >= length) return length - start >= FEWEST_RULE_BYTES;  // "**********"
  char rule = text[position];
  if (rule == 0 || std::strchr("-=*#~_+", rule) == nullptr) return false;
  size_t rule_start = position;
  while (position < length && text[position] == rule) ++position;
  size_t rule_length = position - rule_start;
  while (position < length &&
         (is_blank(text[position]) || text[position] == '*' || text[position] == '/')) {
    ++position;
  }
  return position == length && rule_length >= FEWEST_RULE_BYTES;
}

enum Conditional { NOT_CONDITIONAL, CONDITIONAL_IF, CONDITIONAL_ELSE, CONDITIONAL_ENDIF };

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

// A preprocessor line's column: 0, one step for each #if around it (a
// #else or #endif stands at its #if's), or the level of the code.
size_t conditional_levels(const HarbourState& state, Conditional conditional) {
  size_t levels = state.conditional_depth;
  return conditional == CONDITIONAL_ELSE && levels > 0 ? levels - 1 : levels;
}

int64_t directive_indent(const HarbourState& state, const HarbourSettings& settings,
                         Conditional conditional) {
  if (settings.directive_column == DIRECTIVES_AT_CODE) {
    // After a routine's closing RETURN the code is the file's, at the
    // routine's column.
    if (state.between_routines) return routine_column(state, settings);
    return level_indent(state, settings, state.depth);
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

HarbourLine start_statement(HarbourState& state, const char* text, size_t length, size_t blanks,
                            const HarbourSettings& settings) {
  HarbourLine line{};
  line.text_start = blanks;
  state.base_columns = blank_columns(text, blanks, settings.tab_width);
  char first = text[blanks];
  if (first == '#') {
    // Preprocessor names are case-sensitive: such lines keep their letters.
    state.line_converts = false;
    state.line_is_directive = true;
    line.role = ROLE_DIRECTIVE;
    line.depth = state.depth;
    Conditional conditional = conditional_of(text, length, blanks);
    // #endif stands where its #if did, #if where the code around it does.
    if (conditional != CONDITIONAL_ENDIF) {
      line.indent = directive_indent(state, settings, conditional);
      line.conditionals = conditional_levels(state, conditional);
    }
    follow_conditional(state, conditional,
                       conditional == CONDITIONAL_IF && is_if_zero(text, length, blanks));
    if (conditional == CONDITIONAL_ENDIF) {
      line.indent = directive_indent(state, settings, conditional);
      line.conditionals = conditional_levels(state, conditional);
    }
    learn_stream_command(state.streams, text, length, blanks);
    learn_define(state.scan, text, length, blanks);
    learn_user_command(state.commands, text, length, blanks);
    if (matches_pragma(text, length, blanks, "BEGINDUMP")) {
      state.next_carry = CARRY_DUMP;
      state.carry_decided = true;
    } else if (matches_pragma(text, length, blanks, "__TEXT") ||
               matches_pragma(text, length, blanks, "__STREAM") ||
               matches_pragma(text, length, blanks, "__CSTREAM")) {
      // What the TEXT command becomes: the lines up to ENDTEXT are text.
      state.next_carry = CARRY_TEXT;
      state.carry_decided = true;
    }
    state.base_indent = line.indent;
    return line;
  }
  Decider decider{state, settings, line};
  bool comment = is_line_comment(text, length, blanks);
  if (comment || (first == '/' && blanks + 1 < length && text[blanks + 1] == '*')) {
    if (comment) state.scan.mode = SCAN_LINE_COMMENT;
    start_statement_case(state.scan, {0, CLAUSES_NONE, false, false});
    line.role = ROLE_COMMENT;
    decider.statement();
    if (state.between_routines) line.indent = routine_column(state, settings);
    if (blanks == 0 && settings.comments_keep_zero) line.indent = 0;
    if (blanks == 0 && state.under_routine_line && is_banner(text, length, blanks)) {
      line.indent = routine_column(state, settings);
    }
    // A comment that heads the next branch or closer (CASE, ELSE, ENDIF)
    // stands with it, one step out from the code: it stays there.
    if (!state.between_routines && state.depth > routine_base(state) && state.base_columns > 0 &&
        state.base_columns == level_indent(state, settings, state.depth - 1)) {
      line.indent = state.base_columns;
    }
  } else if (first == '}' && find_block(state, BLOCK_CODEBLOCK) != NOT_OPEN) {
    // The end of a code block's statements stands with them, or with the
    // line that opened it.
    line.role = ROLE_CODEBLOCK_END;
    start_statement_case(state.scan, {0, CLAUSES_NONE, true, false});
    decider.statement();
    size_t code_block = find_block(state, BLOCK_CODEBLOCK);
    if (settings.closer_at_opener && code_block < HARBOUR_BLOCK_DEPTH) {
      line.indent = level_indent(state, settings, code_block + 1) - settings.indent_step;
    }
    note_blocks_cut(state, settings.diagnostics, code_block + 1, WORD_CODEBLOCK_END,
                    state.line_number);
    state.depth = code_block;
  } else {
    StatementCase statement_case{};
    StatementWords written{};
    StatementWords words = compiled_words(state, text, length, blanks, statement_case, written);
    start_statement_case(state.scan, statement_case);
    bool routine_level = state.in_routine && state.depth == routine_base(state);
    bool after_routine = state.between_routines && routine_level;
    bool commands =
        settings.commands != nullptr && settings.commands->count > 0 && !words.is_variable;
    if (!commands || !decider.close_command(text, length, blanks)) {
      size_t depth = state.depth;
      decider.decide(words);
      if (commands && line.role == ROLE_STATEMENT && state.depth == depth) {
        decider.open_command(text, length, blanks);
      }
    }
    bool file_wide = after_routine && state.depth == routine_base(state) &&
                     (line.role == ROLE_STATEMENT || line.role == ROLE_DECLARATION);
    if (file_wide) {
      // REQUEST, ANNOUNCE, STATIC ... after a routine's closing RETURN belong
      // to the file, as the comments there do.
      line.role = ROLE_BETWEEN_ROUTINES;
      line.indent = routine_column(state, settings);
    } else {
      state.between_routines = words.first == HW_RETURN && !words.is_variable && routine_level;
    }
    bool stream =
        written.first == HW_TEXT
            ? !written.is_variable
            : written.first == HW_NONE && opens_text_stream(state.streams, text, length, blanks);
    if (stream) {
      state.next_carry = CARRY_TEXT;
      state.carry_decided = true;
    }
  }
  state.line_number = decider.here();
  state.base_indent = line.indent;
  return line;
}

bool is_text_end(const char* text, size_t length, size_t blanks) {
  if (blanks < length && text[blanks] == '#') {
    return matches_pragma(text, length, blanks, "__ENDTEXT");
  }
  size_t position = blanks;
  return read_word(text, length, position) == HW_ENDTEXT;
}

bool is_closer(const StatementWords& words) {
  if (words.is_variable) return false;
  for (const BlockLine& entry : BLOCK_LINES) {
    if (entry.word == words.first) return entry.closes;
  }
  return words.first == HW_END || words.first == HW_ENDCASE;
}

// A closer or middle after a ';' whose block is not open cannot be a
// statement of a program that compiles: it is text in a command's argument
// that takes the rest of the line (#command X <*x*> => ...).
bool finds_its_block(const HarbourState& state, const StatementWords& words) {
  if (words.is_variable) return true;
  for (const BlockLine& entry : BLOCK_LINES) {
    if (entry.word == words.first) return find_sequence_block(state, entry.block) != NOT_OPEN;
  }
  switch (words.first) {
    case HW_CASE:
    case HW_OTHERWISE:
      return find_branching_block(state) != NOT_OPEN;
    case HW_ENDCASE:
      return find_block(state, BLOCK_CASE) != NOT_OPEN;
    case HW_END:
      return state.depth > 0 || state.file_namespace;
    default:
      return true;
  }
}

// A statement after a ';' on the same line moves the blocks but not the
// line, which its first statement has placed: FOR ... ; ? i ; NEXT.
void follow_statement_after_separator(HarbourState& state, const char* text, size_t length,
                                      size_t position, BlockDiagnostics* diagnostics) {
  size_t start = skip_blanks(text, length, position);
  if (start >= length || starts_comment(text, length, start)) return;
  StatementCase statement_case{};
  StatementWords written{};
  StatementWords words = compiled_words(state, text, length, start, statement_case, written);
  // What follows a command of unknown syntax may be its text: keep it.
  if (!state.scan.statement_case.keeps_all) start_statement_case(state.scan, statement_case);
  switch (words.first) {
    case HW_FUNCTION:
    case HW_PROCEDURE:
    case HW_METHOD:
    case HW_STATIC:
    case HW_INIT:
    case HW_CLASS:
    case HW_CREATE:
    case HW_TEXT:
      return;  // no routine, class or TEXT block starts inside a line
    default:
      break;
  }
  if (!finds_its_block(state, words)) return;
  HarbourLine ignored{};
  HarbourSettings any_step{};
  any_step.indent_step = INDENT_STEP_FOR_BLOCKS_ONLY;
  any_step.diagnostics = diagnostics;
  any_step.tab_width = DEFAULT_TAB_WIDTH;
  Decider{state, any_step, ignored}.decide(words);
}

}  // namespace

HarbourLine start_harbour_line(HarbourState& state, const char* text, size_t length,
                               const HarbourSettings& settings) {
  size_t blanks = 0;
  while (blanks < length && is_blank(text[blanks])) ++blanks;
  int carry = state.carry;
  state.under_routine_line = state.routine_started;
  state.routine_started = false;
  state.carry_decided = false;
  state.codeblock_shift = 0;
  // The lines that continue a preprocessor line are part of it.
  state.line_is_directive = carry == CARRY_CONTINUATION && state.line_is_directive;
  state.line_converts = !state.line_is_directive;
  start_scan_line(state.scan, carry == CARRY_CONTINUATION || carry == CARRY_MARKED_STRING);
  // A string's lines are its own: they keep their very blanks; the scan
  // finds where it ends and the code after it.
  if (carry == CARRY_MARKED_STRING) return HarbourLine{};
  if (carry == CARRY_INLINE_C) {
    state.inline_c_depth = follow_c_braces(text, length, state.inline_c_depth);
    state.next_carry = state.inline_c_depth > 0 ? CARRY_INLINE_C : CARRY_NONE;
    state.carry_decided = true;
    state.line_converts = false;
    return offset_line(state, settings, text, length, blanks);
  }
  if (carry == CARRY_TEXT || carry == CARRY_DUMP) {
    bool ends = carry == CARRY_TEXT ? is_text_end(text, length, blanks)
                                    : blanks < length && text[blanks] == '#' &&
                                          matches_pragma(text, length, blanks, "ENDDUMP");
    state.next_carry = ends ? CARRY_NONE : carry;
    state.carry_decided = true;
    state.line_converts = carry == CARRY_TEXT && ends;
    if (state.line_converts) start_statement_case(state.scan, {1, CLAUSES_NONE, false, false});
    // A text line is what the program prints: its blanks are part of it.
    if (carry == CARRY_TEXT && !ends) return HarbourLine{};
    return offset_line(state, settings, text, length, blanks);
  }
  if (blanks == length) {
    // A blank line ends a continued statement; inside a comment it is kept.
    if (carry == CARRY_COMMENT) return offset_line(state, settings, text, length, blanks);
    state.next_carry = CARRY_NONE;
    state.carry_decided = true;
    state.scan.mode = SCAN_CODE;
    HarbourLine line{};
    line.text_start = blanks;
    return line;
  }
  if (carry == CARRY_COMMENT) return offset_line(state, settings, text, length, blanks);
  if (carry == CARRY_CONTINUATION) {
    if (state.line_is_directive) continue_user_command(state.commands, text, length, blanks);
    HarbourLine line = offset_line(state, settings, text, length, blanks);
    int64_t column =
        line.indent == 0 ? blank_columns(text, blanks, settings.tab_width) : line.indent;
    int64_t beyond = column - level_indent(state, settings, state.depth);
    if (beyond > 0) state.codeblock_shift = beyond;
    return line;
  }
  return start_statement(state, text, length, blanks, settings);
}

void scan_harbour_line(HarbourState& state, const char* text, size_t length, char* copy,
                       char target_case, BlockDiagnostics* diagnostics) {
  start_scan_piece(state.scan);
  if (state.carry_decided) {
    // TEXT and dump lines are never scanned; a blank line needs no scan.
    if (!state.line_converts) return;
  }
  char* converted = state.line_converts ? copy : nullptr;
  size_t position = 0;
  while (position < length) {
    size_t followed =
        scan_harbour_text(state.scan, text + position, length - position,
                          converted != nullptr ? converted + position : nullptr, target_case);
    position += followed;
    if (position < length && !state.line_is_directive) {
      follow_statement_after_separator(state, text, length, position, diagnostics);
    }
  }
}

void end_harbour_line(HarbourState& state) {
  if (state.scan.ends_in_codeblock_header && !state.line_is_directive && !state.carry_decided) {
    push_block(state, BLOCK_CODEBLOCK, state.line_number, state.codeblock_shift);
  }
  if (state.carry_decided) {
    state.carry = state.next_carry;
  } else if (state.scan.saw_inline && state.scan.ends_in_brace && !state.line_is_directive &&
             (state.scan.mode == SCAN_CODE || state.scan.mode == SCAN_LINE_COMMENT)) {
    state.carry = CARRY_INLINE_C;
    state.inline_c_depth = 1;
  } else if (state.scan.mode == SCAN_BLOCK_COMMENT) {
    state.carry = CARRY_COMMENT;
  } else if (state.scan.mode == SCAN_MARKED_STRING) {
    state.carry = CARRY_MARKED_STRING;
  } else {
    state.carry = state.scan.ends_in_semicolon ? CARRY_CONTINUATION : CARRY_NONE;
  }
  if (state.scan.mode != SCAN_BLOCK_COMMENT && state.scan.mode != SCAN_MARKED_STRING) {
    state.scan.mode = SCAN_CODE;
  }
}

HarbourLine decide_harbour_line(HarbourState& state, const char* text, size_t length,
                                const HarbourSettings& settings) {
  HarbourLine line = start_harbour_line(state, text, length, settings);
  scan_harbour_line(state, text + line.text_start, length - line.text_start, nullptr,
                    NO_CASE_CHANGE, settings.diagnostics);
  end_harbour_line(state);
  return line;
}

void finish_harbour_blocks(HarbourState& state, BlockDiagnostics* diagnostics) {
  note_blocks_left_open(state, diagnostics, 0);
  state.depth = 0;
}

}  // namespace marqueth
