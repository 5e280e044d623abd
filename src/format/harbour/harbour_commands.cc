/*
 * Turns directive lines into entries of a fixed array and matches the first words of statements
 * against them. learn_user_command fills the slot just past the kept rules and hands the first
 * piece of the result to add_result; continue_user_command passes on further lines while
 * `collecting` is set. After each piece add_result decides anew whether the rule counts and
 * rebuilds the two bit masks, which the lookup tests before it compares names. All state lies in
 * the caller's HarbourUserCommands, and lines must come in file order, since a continuation
 * belongs to the rule begun last.
 */
#include "format/harbour/harbour_commands.h"

#include <cstring>
#include <string_view>

#include "format/ascii_text.h"
#include "format/harbour/harbour_keywords.h"

namespace marqueth {

namespace {

bool is_keyword(const char* text, size_t start, size_t end) {
  char upper[HARBOUR_WORD_MAX];
  // Checked before the copy, as `upper` holds no more than HARBOUR_WORD_MAX bytes.
  if (end - start > HARBOUR_WORD_MAX || end == start) return false;
  for (size_t i = start; i < end; ++i) upper[i - start] = ascii_upper(text[i]);
  return find_harbour_word(upper, end - start) != HW_NONE;
}

void copy_upper(char* to, const char* text, size_t start, size_t end) {
  for (size_t i = start; i < end; ++i) to[i - start] = ascii_upper(text[i]);
}

// The first bare word of a pattern from text[position] on, up to "=>":
// markers <...> and optional clauses' brackets are passed over.
void find_further_word(const char* text, size_t length, size_t position, size_t& start,
                       size_t& end) {
  // An empty range tells the caller that the pattern has no bare word before its "=>".
  start = end = 0;
  while (position < length) {
    char c = text[position];
    if (c == '=' && position + 1 < length && text[position + 1] == '>') return;
    // In IF <c> THEN <s> the marker is skipped whole, so that THEN is found and not the c.
    if (c == '<') {
      while (position < length && text[position] != '>') ++position;
      ++position;
    } else if (is_word_byte(c)) {
      start = position;
      end = word_end(text, length, position);
      return;
    } else {
      ++position;
    }
  }
}

// Where a name's first byte stands among the bits of name_firsts: a name
// matches only a word whose first byte has its bit, in any case.
unsigned first_byte_bit(char c) { return static_cast<unsigned char>(ascii_upper(c)) % 64; }

bool same_word(const char* name, size_t name_length, bool exact_case, const char* text,
               size_t start, size_t end) {
  if (name_length != end - start) return false;
  for (size_t i = 0; i < name_length; ++i) {
    // Without exact_case only the text is raised, so `name` must be in upper case already.
    char c = exact_case ? text[start + i] : ascii_upper(text[start + i]);
    if (c != name[i]) return false;
  }
  return true;
}

// The upper-case word appears in the code of text[position, length).
bool has_word(const char* text, size_t length, size_t position, const char* word,
              size_t word_length) {
  // The quote that ends the string being passed, or 0 in code: a THEN inside a string does not
  // count.
  char closing = 0;
  for (size_t i = position; i < length;) {
    char c = text[i];
    if (closing != 0) {
      if (c == closing) closing = 0;
      ++i;
    } else if (c == '"' || c == '\'') {
      closing = c;
      ++i;
    } else if (is_word_byte(c)) {
      size_t end = word_end(text, length, i);
      if (same_word(word, word_length, false, text, i, end)) return true;
      // Going on after the whole word keeps the tail of a longer name from matching.
      i = end;
    } else {
      ++i;
    }
  }
  return false;
}

// Whether a statement of the result, split at its ';', begins with a keyword.
bool has_keyword_statement(const char* text, size_t length) {
  size_t position = 0;
  while (position < length) {
    size_t start = skip_blanks(text, length, position);
    if (is_keyword(text, start, word_end(text, length, start))) return true;
    while (position < length && text[position] != ';') ++position;
    ++position;
  }
  return false;
}

// Adds text[start, length) to the result of the rule being read, after a
// ';' where the result has some already; the rule is kept, or no longer
// kept, as that makes it matter.
void add_result(HarbourUserCommands& commands, const char* text, size_t length, size_t start) {
  // The rule being read keeps its slot whether counted or not: with 3 others kept it is rules[3],
  // at count 3 uncounted and at count 4 counted.
  HarbourUserCommand& rule = commands.rules[commands.count - (commands.counted ? 1 : 0)];
  size_t from = skip_blanks(text, length, start);
  size_t end = length;
  while (end > from && is_blank(text[end - 1])) --end;
  // A last ';' only continues the line, so it is taken off here and put back as the separator when
  // the next piece comes. Of a closing ";;" one stays in the result.
  commands.collecting = end > from && text[end - 1] == ';';
  if (commands.collecting) --end;
  size_t room = HARBOUR_COMMAND_RESULT_MAX - rule.result_length;
  // The separator needs room too: with 150 bytes held, a piece of 10 needs 11 and does not fit in
  // 160.
  size_t needed = end - from + (rule.result_length > 0 ? 1 : 0);
  if (needed > room) {
    commands.cut = true;
  } else if (end > from) {
    if (rule.result_length > 0) rule.result[rule.result_length++] = ';';
    std::memcpy(rule.result + rule.result_length, text + from, end - from);
    rule.result_length = static_cast<uint8_t>(rule.result_length + (end - from));
  }
  // A later line can change the answer either way: TRY => b := ErrorBlock( ... ) ;; counts only
  // once BEGIN SEQUENCE is added, and a kept rule is dropped when a piece does not fit. `cut`
  // stays set until the next rule.
  bool matters = !commands.cut && (commands.name_is_keyword ||
                                   has_keyword_statement(rule.result, rule.result_length));
  if (matters && !commands.counted) ++commands.count;
  if (!matters && commands.counted) --commands.count;
  commands.counted = matters;
  // Built afresh, since a dropped rule's bits may be shared with one still kept.
  commands.name_lengths = 0;
  commands.name_firsts = 0;
  for (size_t i = 0; i < commands.count; ++i) {
    commands.name_lengths |= uint32_t{1} << commands.rules[i].name_length;
    commands.name_firsts |= uint64_t{1} << first_byte_bit(commands.rules[i].name[0]);
  }
}

}  // namespace

void learn_user_command(HarbourUserCommands& commands, const char* text, size_t length,
                        size_t start) {
  // Cleared before any return, or the continued lines of a directive that is passed over would be
  // added to the rule before it.
  commands.collecting = false;
  if (commands.count == HARBOUR_USER_COMMAND_MAX) return;
  size_t directive = skip_blanks(text, length, start + 1);
  size_t directive_end = word_end(text, length, directive);
  bool define = upper_word_is(text, directive, directive_end, "DEFINE");
  bool rule_directive = false;
  for (std::string_view word : DEFINING_DIRECTIVES) {
    rule_directive = rule_directive || upper_word_is(text, directive, directive_end, word);
  }
  if (!define && !rule_directive) return;
  size_t name = skip_blanks(text, length, directive_end);
  size_t name_end = word_end(text, length, name);
  if (name_end == name || name_end - name > HARBOUR_COMMAND_WORD_MAX) return;
  HarbourUserCommand& rule = commands.rules[commands.count];
  // The slot may still hold a rule that was read but not counted, and add_result appends to what
  // result_length says is there.
  rule = HarbourUserCommand{};
  rule.exact_case = define;
  if (define) {
    std::memcpy(rule.name, text + name, name_end - name);
  } else {
    copy_upper(rule.name, text, name, name_end);
  }
  rule.name_length = static_cast<uint8_t>(name_end - name);
  size_t result = name_end;
  if (define) {
    // #define NAME( params ) body, or #define NAME body.
    if (result < length && text[result] == '(') {
      while (result < length && text[result] != ')') ++result;
      ++result;
    }
  } else {
    size_t further = 0;
    size_t further_end = 0;
    find_further_word(text, length, name_end, further, further_end);
    // A longer further word is not stored, and the rule then matches by its name alone.
    if (further_end - further <= HARBOUR_COMMAND_WORD_MAX) {
      copy_upper(rule.further, text, further, further_end);
      rule.further_length = static_cast<uint8_t>(further_end - further);
    }
    while (result + 1 < length && !(text[result] == '=' && text[result + 1] == '>')) ++result;
    // With no "=>" on this line the rule is not kept, and its continued lines are ignored.
    if (result + 1 >= length) return;
    result += 2;
  }
  // A parameter list left open ends past the line; a result that is merely empty passes.
  if (result > length) return;
  // Must come before add_result: `counted` left over from the previous rule would point it at that
  // rule's slot.
  commands.counted = false;
  commands.cut = false;
  commands.name_is_keyword = !define && is_keyword(text, name, name_end);
  add_result(commands, text, length, result);
}

void continue_user_command(HarbourUserCommands& commands, const char* text, size_t length,
                           size_t start) {
  if (commands.collecting) add_result(commands, text, length, start);
}

const HarbourUserCommand* find_user_command(const HarbourUserCommands& commands, const char* text,
                                            size_t length, size_t start) {
  if (commands.count == 0) return nullptr;
  return find_user_command(commands, text, length, start, word_end(text, length, start));
}

const HarbourUserCommand* find_user_command(const HarbourUserCommands& commands, const char* text,
                                            size_t length, size_t start, size_t end) {
  // Most first words are of no rule's length, or begin with no rule's letter.
  static_assert(HARBOUR_COMMAND_WORD_MAX < 32, "a name's length is a bit of name_lengths");
  // The length tests come first, as they keep the shift below 32 bits and text[start] inside the
  // word. For IF, bit 2 of name_lengths and bit 9 of name_firsts ('I' is 73) must be set.
  if (end == start || end - start > HARBOUR_COMMAND_WORD_MAX ||
      (commands.name_lengths >> (end - start) & 1) == 0 ||
      (commands.name_firsts >> first_byte_bit(text[start]) & 1) == 0) {
    return nullptr;
  }
  // The bits may come from different rules, so the names still decide. The earliest match wins,
  // and a rule whose further word is absent leaves the later ones of that name to be tried.
  for (size_t i = 0; i < commands.count; ++i) {
    const HarbourUserCommand& rule = commands.rules[i];
    if (!same_word(rule.name, rule.name_length, rule.exact_case, text, start, end)) continue;
    if (rule.further_length == 0 ||
        has_word(text, length, end, rule.further, rule.further_length)) {
      return &rule;
    }
  }
  return nullptr;
}

}  // namespace marqueth
