#include "format/harbour/harbour_statement_words.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "format/ascii_text.h"
#include "format/harbour/harbour_block_words.h"
#include "format/harbour/harbour_case_words.h"
#include "format/harbour/harbour_commands.h"
#include "format/harbour/statement_memo.h"

namespace marqueth {

namespace {

constexpr uint64_t EACH_BYTE = 0x0101010101010101ull;

// Up to eight bytes of a word, the first in the lowest byte, zero behind;
// `readable` bytes from `text` on may be read. Where eight can, on a
// little-endian machine, they are loaded at once and those past the word
// masked off.
uint64_t packed_bytes(const char* text, size_t count, size_t readable) {
  uint64_t packed = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (readable >= 8) {
    std::memcpy(&packed, text, 8);
    return count >= 8 ? packed : packed & ((uint64_t{1} << (8 * count)) - 1);
  }
#else
  (void)readable;
#endif
  for (size_t i = 0; i < count; ++i) {
    packed |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  }
  return packed;
}

// The lower-case letters of eight packed word bytes (all below 0x80, or
// zero) in upper case, all at once: a byte's top bit is set by adding
// 0x80 - 'a' where it is 'a' or above, by adding 0x80 - '{' where it is
// above 'z', and no sum carries into the next byte.
uint64_t upper_case_packed(uint64_t packed) {
  uint64_t from_a = packed + (0x80 - 'a') * EACH_BYTE;
  uint64_t past_z = packed + (0x80 - '{') * EACH_BYTE;
  uint64_t lower = from_a & ~past_z & 0x80 * EACH_BYTE;
  return packed - (lower >> 2);
}

}  // namespace

// The keyword of the word at text[position]; position moves past the word.
// The word is upper-cased straight into the table's packed form, and only
// where it is no longer than a keyword.
HarbourWord read_word(const char* text, size_t length, size_t& position) {
  static_assert(HARBOUR_WORD_MAX <= 16, "a keyword packs into two words of eight bytes");
  size_t start = position;
  position = word_end(text, length, position);
  size_t word_length = position - start;
  if (word_length == 0 || word_length > HARBOUR_WORD_MAX) return HW_NONE;
  if (!may_be_harbour_word(text[start], word_length)) return HW_NONE;
  size_t low_count = word_length < 8 ? word_length : 8;
  size_t readable = length - start;
  uint64_t low = upper_case_packed(packed_bytes(text + start, low_count, readable));
  uint64_t high =
      word_length > 8
          ? upper_case_packed(packed_bytes(text + start + 8, word_length - 8, readable - 8))
          : 0;
  return find_packed_harbour_word(low, high, word_length);
}

bool starts_comment(const char* text, size_t length, size_t position) {
  if (position + 1 >= length) return false;
  char c = text[position];
  char next = text[position + 1];
  return (c == '/' && (next == '/' || next == '*')) || (c == '&' && next == '&');
}

namespace {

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
  // Another word after the blanks (IF x, RETURN n): no operator of these.
  if (is_word_byte(c)) return false;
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

// Whether the word text[position, end) is the upper-case literal `name`,
// in any case; its length is known at compile time.
template <size_t SIZE>
bool is_named(const char* text, size_t position, size_t end, const char (&name)[SIZE]) {
  return is_word(text, position, end, name, SIZE - 1);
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
// first word, text[start, end), is told by its length.
bool opens_namespace(const char* text, size_t length, size_t start, size_t end) {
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

// The word text[position, end) is one of `names` (upper case); position
// moves past it and the blanks after it. Most words, of no listed length,
// cost one comparison each.
template <size_t N>
bool take_any_word(const char* text, size_t length, size_t& position, size_t end,
                   const std::string_view (&names)[N]) {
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
bool declares_variables(const char* text, size_t length, size_t start, size_t end) {
  size_t position = start;
  if (!take_any_word(text, length, position, end, DECLARATION_WORDS)) return false;
  return position < length && is_word_byte(text[position]) && is_blank(text[position - 1]) &&
         !is_used_as_variable(text, length, position, HW_NONE);
}

// A class's section label: one of its words, then a colon of its own.
constexpr std::string_view SECTION_WORDS[] = {"EXPORTED", "EXPORT",    "HIDDEN", "PROTECTED",
                                              "VISIBLE",  "PUBLISHED", "PUBLIC", "PRIVATE"};
bool labels_section(const char* text, size_t length, size_t start, size_t end) {
  size_t position = start;
  if (!take_any_word(text, length, position, end, SECTION_WORDS)) return false;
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

}  // namespace

namespace {

// Whether the byte before text[position], blanks passed over, ends an
// operand: a word, a closing bracket or a string's quote.
bool operand_ends_before(const char* text, size_t start, size_t position) {
  while (position > start && is_blank(text[position - 1])) --position;
  if (position == start) return false;
  char c = text[position - 1];
  return is_word_byte(c) || c == ')' || c == ']' || c == '}' || c == '"' || c == '\'';
}

// Whether "THEN", in any case, stands in text[position, length): most IF
// lines hold none, and four bytes at a time tell them before any word is
// read. Setting the bit 0x20 makes the letters lower case and no other
// byte one of "then".
bool holds_then(const char* text, size_t length, size_t position) {
  uint32_t then;
  std::memcpy(&then, "then", 4);
  uint32_t lower_case;
  std::memset(&lower_case, 0x20, 4);
  for (; position + 4 <= length; ++position) {
    uint32_t bytes;
    std::memcpy(&bytes, text + position, 4);
    if ((bytes | lower_case) == then) return true;
  }
  return false;
}

// Whether the IF whose word ends at text[position] is a whole statement of
// the line, IF condition THEN statement: plain Harbour has no THEN, so such
// a line compiles only through a #command that makes it one (IF <c> THEN
// <*s*> => IF <c> ; <s> ; END), and opens no block. THEN counts outside
// strings and brackets, after an operand and before a statement's word
// (or ?, @ or ::).
bool is_then_statement(const char* text, size_t length, size_t position) {
  if (!holds_then(text, length, position)) return false;
  size_t start = position;
  int depth = 0;
  while (position < length) {
    char c = text[position];
    if (starts_comment(text, length, position)) return false;
    if (c == '"' || c == '\'') {
      const void* close = std::memchr(text + position + 1, c, length - position - 1);
      if (close == nullptr) return false;
      position = static_cast<size_t>(static_cast<const char*>(close) - text) + 1;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (!is_word_byte(c)) {
      ++position;
      continue;
    }
    size_t end = position;
    while (end < length && is_word_byte(text[end])) ++end;
    if (depth == 0 && upper_word_is(text, position, end, "THEN") &&
        operand_ends_before(text, start, position)) {
      size_t next = skip_blanks(text, length, end);
      if (next == end || next >= length) return false;
      char statement = text[next];
      return is_word_byte(statement) || statement == '?' || statement == '@' ||
             (statement == ':' && next + 1 < length && text[next + 1] == ':');
    }
    position = end;
  }
  return false;
}

}  // namespace

void read_statement_words(const char* text, size_t length, size_t start, StatementWords& words) {
  words = StatementWords{};
  size_t position = start;
  words.first = read_word(text, length, position);
  words.first_end = position;
  if (words.first == HW_NONE) {
    // The first word is measured once, for all of these.
    size_t end = position;
    if (!may_be_leading_word(text, start, end)) return;
    words.opens_namespace = opens_namespace(text, length, start, end);
    size_t name = skip_blanks(text, length, end);
    words.names_namespace = is_named(text, start, end, "NAMESPACE") && name < length &&
                            is_word_byte(text[name]) && name > start + 9;
    words.labels_section = labels_section(text, length, start, end);
    words.declares = !words.labels_section && declares_variables(text, length, start, end);
    return;
  }
  words.is_variable = is_used_as_variable(text, length, position, words.first);
  size_t next = skip_blanks(text, length, position);
  // A ';' with another statement after it on the line ends this one (TRY ;
  // x() ; CATCH ; END); one before nothing but a comment continues it.
  words.alone = next >= length || starts_comment(text, length, next) ||
                (text[next] == ';' && operand_follows(text, length, next + 1));
  words.named_on_next_line = next < length && text[next] == ';';
  if (next > position && next < length && is_word_byte(text[next])) {
    words.has_second = true;
    size_t second = next;
    words.second = read_word(text, length, next);
    words.second_is_namespace = is_named(text, second, next, "NAMESPACE");
  }
  words.then_statement =
      words.first == HW_IF && !words.is_variable && is_then_statement(text, length, position);
}

bool names_end_block(const StatementWords& words) {
  if (!words.has_second) return false;
  if (words.second_is_namespace) return true;
  for (const EndName& name : END_NAMES) {
    if (name.word == words.second) return true;
  }
  return false;
}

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
      size_t end = words.first_end;
      // @ ... SAY, GET and the GUI libraries' controls name their variables
      // and controls as strings.
      if (end == start) return {0, CLAUSES_NONE, text[start] != '@', text[start] == '@'};
      if (is_used_as_variable(text, length, end, HW_NONE)) return {0, CLAUSES_NONE, true, false};
      // A command of the program's own headers, or a #define.
      if (!is_harbour_case_word(text + start, end - start)) return {0, CLAUSES_NONE, false, true};
      if (is_named(text, start, end, "SET")) return {2, CLAUSES_SET, false, true};
      if (is_named(text, start, end, "LOCAL") || is_named(text, start, end, "PRIVATE") ||
          is_named(text, start, end, "PUBLIC") || is_named(text, start, end, "MEMVAR") ||
          is_named(text, start, end, "FIELD")) {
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

namespace {

bool is_closer(const StatementWords& words) {
  if (words.is_variable) return false;
  if (const BlockLine* entry = block_line_of(words.first)) return entry->closes;
  return words.first == HW_END || words.first == HW_ENDCASE;
}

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
    StatementWords words;
    read_statement_words(text, length, start, words);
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

}  // namespace

// The statement at text[start] as the compiler reads it: where the file's
// own rule writes it (harbour_commands.h), as the rule's result, whose
// words keep their letters but its name's.
// `written` takes the words as they stand in the line, read once for both.
StatementWords compiled_words(const HarbourState& state, const char* text, size_t length,
                              size_t start, StatementCase& statement_case,
                              StatementWords& written) {
  // Before the file's first rule, the words are the line's own: a second
  // pass takes them from the first (statement_memo.h).
  StatementMemo* memo = state.commands.count == 0 ? state.memo : nullptr;
  uint64_t at = 0;
  uint64_t rest = length - start;
  if (memo != nullptr) {
    at = state.piece_at + static_cast<uint64_t>(text + start - state.piece_text);
    if (memo->replaying && recalled_statement(*memo, at, rest, written, statement_case)) {
      return written;
    }
  }
  read_statement_words(text, length, start, written);
  statement_case = case_of_statement(written, text, length, start);
  if (memo != nullptr) {
    keep_statement(*memo, at, rest, written, statement_case);
    return written;
  }
  const HarbourUserCommand* rule =
      find_user_command(state.commands, text, length, start, written.first_end);
  if (rule == nullptr) return written;
  statement_case = {0, CLAUSES_NONE, false, true};
  return result_words(*rule);
}

}  // namespace marqueth
