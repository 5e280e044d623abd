#include "format/harbour/harbour_scan.h"

#include <cstring>

#include "format/ascii_text.h"
#include "format/harbour/harbour_case_words.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

char to_case(char c, char target_case) {
  if (target_case == 'A') return ascii_upper(c);
  return target_case == 'a' ? ascii_lower(c) : c;
}

bool is_upper_word(const char* upper, size_t length, const char* word) {
  return std::strlen(word) == length && std::memcmp(upper, word, length) == 0;
}

bool is_defined(const HarbourScan& scan, const char* upper, size_t length) {
  for (size_t i = 0; i < scan.defined_count; ++i) {
    if (scan.defined_lengths[i] == length && std::memcmp(scan.defined[i], upper, length) == 0) {
      return true;
    }
  }
  return false;
}

// A clause keyword of the statement, at its own level.
bool is_clause(const HarbourScan& scan, const char* upper, size_t length) {
  if (scan.depth != 0) return false;
  switch (scan.statement_case.clauses) {
    case CLAUSES_FOR:
      return is_upper_word(upper, length, "TO") || is_upper_word(upper, length, "STEP") ||
             is_upper_word(upper, length, "IN") || is_upper_word(upper, length, "EACH") ||
             is_upper_word(upper, length, "DESCEND");
    case CLAUSES_SET:
      return scan.word_index == 2 && is_upper_word(upper, length, "TO");
    case CLAUSES_DECLARATION:
      return is_upper_word(upper, length, "AS");
    default:
      return false;
  }
}

// In a command that keeps its words: one of those it does not keep.
bool is_leading_or_clause(const HarbourScan& scan, const char* word, size_t length) {
  if (scan.word_index < scan.statement_case.leading_words) return true;
  char upper[HARBOUR_CASE_WORD_MAX];
  if (length > HARBOUR_CASE_WORD_MAX) return false;
  for (size_t i = 0; i < length; ++i) upper[i] = ascii_upper(word[i]);
  return is_clause(scan, upper, length);
}

// Whether the case word `word` may change where it stands.
bool changes_here(const HarbourScan& scan, const char* word, size_t length) {
  char upper[HARBOUR_CASE_WORD_MAX];
  if (length > HARBOUR_CASE_WORD_MAX) return false;
  for (size_t i = 0; i < length; ++i) upper[i] = ascii_upper(word[i]);
  if (is_defined(scan, upper, length)) return false;
  if (scan.word_index < scan.statement_case.leading_words) return true;
  if (is_clause(scan, upper, length)) return true;
  // Inside parentheses NIL may be an argument that a rule makes a string of.
  return scan.statement_case.expression && scan.depth == 0 &&
         (is_upper_word(upper, length, "NIL") || is_upper_word(upper, length, "SELF"));
}

// The word that ended at `end` (the byte `after` follows it) takes the
// case where it is a keyword in its place: not after ':' or '->' (a member
// or a field), not before '(' (a call) or ':' (an object), and the dotted
// words only between dots. Inside parentheses, brackets and braces only
// the clauses change: a call's arguments may be made a string by a rule
// (#xtranslate TEST( <x> ) => Check( <x>, #<x> )).
void end_word(HarbourScan& scan, char* end, char after, char target_case) {
  char* start = scan.word_copy;
  scan.word_copy = nullptr;
  if (start == nullptr) return;
  size_t length = static_cast<size_t>(end - start);
  if (scan.statement_case.keeps_all && !is_leading_or_clause(scan, start, length)) return;
  bool keyword = scan.before_word == '.'
                     ? after == '.' && scan.depth == 0 && is_harbour_dotted_word(start, length)
                     : scan.before_word != ':' && scan.before_word != '>' && after != '(' &&
                           after != ':' && is_harbour_case_word(start, length) &&
                           changes_here(scan, start, length);
  if (!keyword) return;
  for (char* c = start; c != end; ++c) *c = to_case(*c, target_case);
}

// Marks the * of /* in a block comment's `previous`.
constexpr char OPENING_STAR = '\x01';

void open_string(HarbourScan& scan, char closing) {
  // e"..." is one token: the e is its prefix, not a word of its own.
  scan.escapes = closing == '"' && scan.word_length == 1 && (scan.previous | 0x20) == 'e';
  scan.escaped = false;
  scan.closing = closing;
  scan.mode = SCAN_STRING;
}

// Follows {|params| (or {||), the head of a code block, through its bytes.
void follow_codeblock_header(HarbourScan& scan, char c) {
  scan.ends_in_codeblock_header = false;
  if (c == '{') {
    scan.codeblock_header = AFTER_BRACE;
  } else if (c == '|' && scan.codeblock_header == AFTER_BRACE) {
    scan.codeblock_header = IN_PARAMETERS;
  } else if (c == '|' && scan.codeblock_header == IN_PARAMETERS) {
    scan.codeblock_header = NO_HEADER;
    scan.ends_in_codeblock_header = true;
  } else if (scan.codeblock_header != IN_PARAMETERS ||
             !(is_word_byte(c) || c == ',' || c == '.' || c == '@')) {
    scan.codeblock_header = NO_HEADER;
  }
}

// Matches HB_INLINE, the word that C code follows, a byte at a time.
void follow_inline_word(HarbourScan& scan, char c, char next, bool word) {
  static constexpr char INLINE_WORD[] = "HB_INLINE";
  bool starts = scan.word_length == 0;
  if (word && (starts || scan.inline_match > 0) && scan.inline_match < sizeof INLINE_WORD - 1 &&
      (c & ~0x20) == (INLINE_WORD[scan.inline_match] & ~0x20)) {
    ++scan.inline_match;
  } else {
    scan.inline_match = 0;
  }
  if (scan.inline_match == sizeof INLINE_WORD - 1 && !is_word_byte(next)) {
    scan.saw_inline = true;
    scan.inline_match = 0;
  }
}

// A bracket after the statement's first word and a blank is a string
// (RETURN [text]); straight after a name it indexes it.
bool after_command_word(const HarbourScan& scan) {
  return scan.statement_tokens == 1 && is_blank(scan.previous);
}

// One byte of code; `next` is the byte after it or 0 at the piece's end.
// Returns true when the byte is a letter that may change case.
bool scan_code_byte(HarbourScan& scan, char c, char next) {
  if (is_blank(c)) {
    scan.word_length = 0;
    scan.previous = c;
    return false;
  }
  // A comment after the last code changes nothing of what the code was.
  if ((c == '/' && (next == '/' || next == '*')) || (c == '&' && next == '&')) {
    scan.mode = next == '*' ? SCAN_BLOCK_COMMENT : SCAN_LINE_COMMENT;
    scan.previous = OPENING_STAR;  // in a block comment, the * of /* cannot close it
    scan.word_length = 0;
    return false;
  }
  scan.ends_in_semicolon = c == ';';
  scan.ends_in_brace = c == '{';
  follow_codeblock_header(scan, c);
  bool word = is_word_byte(c);
  follow_inline_word(scan, c, next, word);
  if (c == '"' || c == '\'') {
    open_string(scan, c);
  } else if (c == '[' && (!scan.after_operand || after_command_word(scan))) {
    open_string(scan, ']');
  } else {
    scan.after_operand = word || c == ')' || c == ']' || c == '}';
    if (c == '(' || c == '[' || c == '{') ++scan.depth;
    if ((c == ')' || c == ']' || c == '}') && scan.depth > 0) --scan.depth;
  }
  if ((!word || scan.word_length == 0) && scan.statement_tokens < 2) ++scan.statement_tokens;
  if (c == ';') scan.statement_tokens = 0;  // another statement may follow
  scan.word_length = word ? scan.word_length + 1 : 0;
  scan.previous = c;
  return word;
}

void scan_string_byte(HarbourScan& scan, char c) {
  if (scan.escaped) {
    scan.escaped = false;
  } else if (scan.escapes && c == '\\') {
    scan.escaped = true;
  } else if (c == scan.closing) {
    scan.mode = SCAN_CODE;
    scan.after_operand = true;
    scan.word_length = 0;
    scan.previous = c;
  }
}

// The length of the <<NAME>> at text[0, length), 0 where there is none.
size_t marker_at(const char* text, size_t length) {
  if (length < 5 || text[0] != '<' || text[1] != '<') return 0;
  size_t end = 2;
  if (is_word_byte(text[end]) && !(text[end] >= '0' && text[end] <= '9')) {
    while (end < length && is_word_byte(text[end])) ++end;
  }
  if (end == 2 || end - 2 > STRING_MARKER_MAX || end + 1 >= length) return 0;
  return text[end] == '>' && text[end + 1] == '>' ? end + 2 : 0;
}

bool is_own_marker(const HarbourScan& scan, const char* text, size_t length) {
  size_t marker = marker_at(text, length);
  return marker == scan.marker_length + 4 && std::memcmp(text + 2, scan.marker, marker - 4) == 0;
}

}  // namespace

void start_scan_line(HarbourScan& scan, bool continues_statement) {
  if (scan.mode != SCAN_BLOCK_COMMENT && scan.mode != SCAN_MARKED_STRING) scan.mode = SCAN_CODE;
  if (!continues_statement) scan.after_operand = false;
  scan.statement_tokens = continues_statement ? 2 : 0;
  scan.ends_in_semicolon = false;
  scan.ends_in_brace = false;
  scan.inline_match = 0;
  if (!continues_statement) scan.saw_inline = false;
  scan.previous = 0;
  scan.word_length = 0;
  scan.codeblock_header = NO_HEADER;
  scan.ends_in_codeblock_header = false;
  scan.word_copy = nullptr;
}

namespace {

// The bytes from which the scan must follow a line byte by byte.
constexpr char SCANNED_BYTES[] = ";\"'[{/&<";

constexpr char INLINE_WORD[] = "HB_INLINE";
constexpr size_t INLINE_LENGTH = sizeof INLINE_WORD - 1;

// The bytes of text[start, end) that match HB_INLINE's first ones, in any
// case: at most INLINE_LENGTH.
size_t inline_bytes_matched(const char* text, size_t start, size_t end) {
  size_t matched = 0;
  while (matched < INLINE_LENGTH && start + matched < end &&
         ascii_upper(text[start + matched]) == INLINE_WORD[matched]) {
    ++matched;
  }
  return matched;
}

// The words of text[0, end) that begin with H or h, as follow_inline_word
// matches them byte by byte: a whole HB_INLINE is seen (the byte at `end`
// is none of a word), a last word that begins it goes on matching. A word
// begins HB_INLINE where it ends right after the bytes that match: those
// are all word bytes, so a longer word (HB_NTOS) is told by the byte after
// them, without measuring it.
void follow_inline_words(HarbourScan& scan, const char* text, size_t end) {
  for (size_t at = find_either(text, end, 'H', 'h'); at < end;
       at += 1 + find_either(text + at + 1, end - at - 1, 'H', 'h')) {
    if (at > 0 && is_word_byte(text[at - 1])) continue;
    size_t word = at + inline_bytes_matched(text, at, end);
    if (word < end && is_word_byte(text[word])) continue;
    if (word - at == INLINE_LENGTH) {
      scan.saw_inline = true;
    } else if (word == end) {
      scan.inline_match = word - at;
    }
  }
}

}  // namespace

namespace {

// Code bytes text[0, end), none of SCANNED_BYTES, followed as scan_harbour_text
// follows them from a scan whose last byte was no word byte, with no
// HB_INLINE or code block begun: each word and each byte of punctuation
// is a token, and the last ones say what the code ends in.
void pass_over_plain_bytes(HarbourScan& scan, const char* text, size_t end) {
  for (size_t at = skip_blanks(text, end, 0); at < end && scan.statement_tokens < 2;
       at = skip_blanks(text, end, at)) {
    ++scan.statement_tokens;
    at = is_word_byte(text[at]) ? word_end(text, end, at) : at + 1;
  }
  size_t last = end;
  while (last > 0 && is_blank(text[last - 1])) --last;
  if (last > 0) {
    char c = text[last - 1];
    scan.after_operand = is_word_byte(c) || c == ')' || c == ']' || c == '}';
    scan.ends_in_semicolon = false;
    scan.ends_in_brace = false;
    scan.ends_in_codeblock_header = false;
    scan.codeblock_header = NO_HEADER;
  }
  size_t word_start = end;
  while (word_start > 0 && is_word_byte(text[word_start - 1])) --word_start;
  scan.word_length = end - word_start;
  if (end > 0) scan.previous = text[end - 1];
  scan.inline_match = 0;
  follow_inline_words(scan, text, end);
}

// A "...", '...' or [...] string that closes on the line, passed over
// whole: the scan as its opening byte and its `closing` one leave it.
void pass_over_string(HarbourScan& scan, char closing) {
  scan.ends_in_semicolon = false;
  scan.ends_in_brace = false;
  scan.ends_in_codeblock_header = false;
  scan.codeblock_header = NO_HEADER;
  scan.inline_match = 0;
  scan.escapes = false;
  scan.escaped = false;
  scan.closing = closing;
  if (scan.statement_tokens < 2) ++scan.statement_tokens;
  scan.after_operand = true;
  scan.word_length = 0;
  scan.previous = closing;
}

// The byte after the brace at text[at] and the code block head {|params|
// that it may begin, and their blanks, where that byte is code that
// leaves no brace, head or bar open (neither a comment, nor '{' or '|'):
// the brace and the head are then plain bytes before it. Else `at`.
size_t brace_followed(const char* text, size_t length, size_t at) {
  size_t after = skip_blanks(text, length, at + 1);
  if (after < length && text[after] == '|') {
    size_t bar = after + 1;
    while (bar < length && (is_word_byte(text[bar]) || is_blank(text[bar]) || text[bar] == ',' ||
                            text[bar] == '.' || text[bar] == '@')) {
      ++bar;
    }
    if (bar >= length || text[bar] != '|') return at;
    after = skip_blanks(text, length, bar + 1);
  }
  if (after >= length || text[after] == '{' || text[after] == '|') return at;
  char next = after + 1 < length ? text[after + 1] : 0;
  bool comment =
      (text[after] == '/' && (next == '/' || next == '*')) || (text[after] == '&' && next == '&');
  return comment ? at : after;
}

// Whether "*/" stands in text[0, length), which a block comment followed
// from the start of a line ends at: a * there closes it with the / after.
bool ends_block_comment(const char* text, size_t length) {
  for (size_t star = find_either(text, length, '*', '*'); star + 1 < length;
       star += 1 + find_either(text + star + 1, length - star - 1, '*', '*')) {
    if (text[star + 1] == '/') return true;
  }
  return false;
}

}  // namespace

size_t pass_over_plain_start(HarbourScan& scan, const char* text, size_t length) {
  if (scan.mode == SCAN_LINE_COMMENT) return length;
  if (scan.mode == SCAN_BLOCK_COMMENT) {
    // A line of the comment that does not end it: each of its bytes is the
    // one before the next, in the comment.
    if (ends_block_comment(text, length)) return 0;
    if (length > 0) scan.previous = text[length - 1];
    return length;
  }
  if (scan.mode != SCAN_CODE) return 0;
  size_t at = find_any_in(text, length, SCANNED_BYTES);
  // A line of none of those bytes ends in code with nothing carried on:
  // what else its bytes would change is set afresh before it is read.
  if (at == length) return length;
  size_t start = 0;  // text[start, at) is plain, not yet followed
  while (at < length) {
    char c = text[at];
    char next = at + 1 < length ? text[at + 1] : 0;
    // A / or & that starts no comment and a < that starts no <<NAME>> are
    // punctuation like any other.
    bool plain = (c == '/' && next != '/' && next != '*') || (c == '&' && next != '&') ||
                 (c == '<' && marker_at(text + at, length - at) == 0);
    if (!plain) {
      pass_over_plain_bytes(scan, text + start, at - start);
      start = at;
      // A bracket after an operand indexes it.
      plain = c == '[' && scan.after_operand && !after_command_word(scan);
    }
    if (!plain && c == '{') {
      // A brace, or the head of a code block {|params|, with code after it
      // that ends what they begin (no comment, no other brace or bar).
      size_t after = brace_followed(text, length, at);
      if (after == at) return at;
      at = after + find_any_in(text + after, length - after, SCANNED_BYTES);
      continue;
    }
    if (!plain) {
      // A string that ends on the line, but for an e"..." one (whose
      // backslashes escape), and the plain bytes after it.
      if (c != '"' && c != '\'' && c != '[') return at;
      if (c == '"' && scan.word_length == 1 && (scan.previous | 0x20) == 'e') return at;
      char closing = c == '[' ? ']' : c;
      const void* found = std::memchr(text + at + 1, closing, length - at - 1);
      if (found == nullptr) return at;
      pass_over_string(scan, closing);
      start = static_cast<size_t>(static_cast<const char*>(found) - text) + 1;
      at = start + find_any_in(text + start, length - start, SCANNED_BYTES);
      continue;
    }
    at += 1 + find_any_in(text + at + 1, length - at - 1, SCANNED_BYTES);
  }
  pass_over_plain_bytes(scan, text + start, length - start);
  return length;
}

void start_statement_case(HarbourScan& scan, StatementCase statement_case) {
  scan.statement_case = statement_case;
  scan.statement_words = 0;
  scan.depth = 0;
}

void learn_defined_name(HarbourScan& scan, const char* text, size_t length) {
  if (!is_harbour_case_word(text, length) || scan.defined_count == DEFINED_CASE_WORD_COUNT) return;
  char* upper = scan.defined[scan.defined_count];
  for (size_t i = 0; i < length; ++i) upper[i] = ascii_upper(text[i]);
  if (is_defined(scan, upper, length)) return;
  scan.defined_lengths[scan.defined_count] = static_cast<uint8_t>(length);
  ++scan.defined_count;
}

void start_scan_piece(HarbourScan& scan) { scan.word_copy = nullptr; }

void end_scan_line(HarbourScan& scan, char* copy_end, char target_case) {
  if (scan.mode == SCAN_CODE && scan.word_length > 0 && target_case != NO_CASE_CHANGE) {
    end_word(scan, copy_end, 0, target_case);
  }
  scan.word_copy = nullptr;
}

size_t follow_c_braces(const char* text, size_t length, size_t depth) {
  char closing = 0;  // the quote that ends the string or constant the count is in
  for (size_t i = 0; i < length && depth > 0; ++i) {
    char c = text[i];
    char next = i + 1 < length ? text[i + 1] : 0;
    if (closing != 0) {
      if (c == '\\') {
        ++i;
      } else if (c == closing) {
        closing = 0;
      }
    } else if (c == '"' || c == '\'') {
      closing = c;
    } else if (c == '/' && next == '/') {
      break;
    } else if (c == '/' && next == '*') {
      size_t end = i + 2;
      while (end + 1 < length && !(text[end] == '*' && text[end + 1] == '/')) ++end;
      i = end + 1;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    }
  }
  return depth;
}

namespace {

// The printable bytes of code that neither open nor close anything the
// scan follows: no quote, bracket, brace, bar, comment start, separator or
// marker start, no blank, no word byte.
struct PlainPunctuationTable {
  bool is_plain[256];
};

constexpr PlainPunctuationTable make_plain_punctuation_table() {
  PlainPunctuationTable table{};
  for (const char* c = "(,.:=+-*%^!#$?@>~`\\"; *c != 0; ++c) {
    table.is_plain[static_cast<unsigned char>(*c)] = true;
  }
  return table;
}

constexpr PlainPunctuationTable PLAIN_PUNCTUATION = make_plain_punctuation_table();

bool is_plain_punctuation(char c) {
  return PLAIN_PUNCTUATION.is_plain[static_cast<unsigned char>(c)];
}

// The index of the first byte from `position` on that is no word byte.
size_t end_of_word_run(const char* text, size_t length, size_t position) {
  while (position < length && is_word_byte(text[position])) ++position;
  return position;
}

// Where the bytes from `position` on may be passed over in bulk, the
// index where the scan must look byte by byte again; `position` itself
// where it must look at that byte. Each run passed over changes the scan
// as its bytes one by one would.
size_t pass_over(HarbourScan& scan, const char* text, size_t length, size_t position, char* copy,
                 bool converts) {
  char c = text[position];
  switch (scan.mode) {
    case SCAN_CODE:
      // A word, away from HB_INLINE (which is matched a byte at a time):
      // its first byte as scan_code_byte takes it, the rest only grows it.
      if (is_word_byte(c) && (scan.word_length > 0 ? scan.inline_match == 0 : (c & ~0x20) != 'H')) {
        if (scan.word_length == 0) {
          scan.ends_in_semicolon = false;
          scan.ends_in_brace = false;
          scan.ends_in_codeblock_header = false;
          if (scan.codeblock_header != IN_PARAMETERS) scan.codeblock_header = NO_HEADER;
          scan.inline_match = 0;
          scan.after_operand = true;
          if (scan.statement_tokens < 2) ++scan.statement_tokens;
          if (converts) {
            scan.word_copy = copy + position;
            scan.before_word = scan.previous;
            scan.word_index = scan.statement_words++;
          }
        }
        size_t end = end_of_word_run(text, length, position + 1);
        scan.word_length += end - position;
        scan.previous = text[end - 1];
        return end;
      }
      // A byte of punctuation with no part in strings, comments, code
      // blocks, braces or statements: it ends a token and counts as one.
      if (is_plain_punctuation(c) && (scan.word_length == 0 || !converts)) {
        scan.ends_in_semicolon = false;
        scan.ends_in_brace = false;
        scan.ends_in_codeblock_header = false;
        if (scan.codeblock_header != IN_PARAMETERS || !(c == ',' || c == '.' || c == '@')) {
          scan.codeblock_header = NO_HEADER;
        }
        scan.inline_match = 0;
        scan.after_operand = false;
        if (scan.statement_tokens < 2) ++scan.statement_tokens;
        if (c == '(') ++scan.depth;
        scan.word_length = 0;
        scan.previous = c;
        return position + 1;
      }
      // Blanks, but for the one that ends a word whose case may change.
      if (is_blank(c) && (scan.word_length == 0 || !converts)) {
        size_t end = skip_blanks(text, length, position + 1);
        scan.word_length = 0;
        scan.previous = text[end - 1];
        return end;
      }
      return position;
    case SCAN_STRING: {
      if (scan.escapes) return position;
      const void* closing = std::memchr(text + position, scan.closing, length - position);
      return closing == nullptr ? length
                                : static_cast<size_t>(static_cast<const char*>(closing) - text);
    }
    case SCAN_BLOCK_COMMENT: {
      if (scan.previous == OPENING_STAR || scan.previous == '*' || c == '*') return position;
      const void* star = std::memchr(text + position, '*', length - position);
      size_t end =
          star == nullptr ? length : static_cast<size_t>(static_cast<const char*>(star) - text);
      scan.previous = text[end - 1];
      return end;
    }
    case SCAN_MARKED_STRING: {
      const void* opening = std::memchr(text + position, '<', length - position);
      return opening == nullptr ? length
                                : static_cast<size_t>(static_cast<const char*>(opening) - text);
    }
    default:
      return position;
  }
}

}  // namespace

size_t scan_harbour_text(HarbourScan& scan, const char* text, size_t length, char* copy,
                         char target_case) {
  bool converts = copy != nullptr && target_case != NO_CASE_CHANGE;
  for (size_t i = 0; i < length; ++i) {
    size_t passed = pass_over(scan, text, length, i, copy, converts);
    if (passed != i) {
      i = passed - 1;
      continue;
    }
    char c = text[i];
    switch (scan.mode) {
      case SCAN_CODE: {
        size_t word_before = scan.word_length;
        char previous = scan.previous;
        bool word = scan_code_byte(scan, c, i + 1 < length ? text[i + 1] : 0);
        if (scan.mode == SCAN_LINE_COMMENT) scan.comment_start = i;
        if (converts && word && word_before == 0) {
          scan.word_copy = copy + i;
          scan.before_word = previous;
          scan.word_index = scan.statement_words++;
        } else if (converts && !word && word_before > 0) {
          end_word(scan, copy + i, c, target_case);
        }
        if (c == ';' && scan.mode == SCAN_CODE) return i + 1;
        size_t marker = c == '<' && scan.mode == SCAN_CODE ? marker_at(text + i, length - i) : 0;
        if (marker > 0) {
          std::memcpy(scan.marker, text + i + 2, marker - 4);
          scan.marker_length = marker - 4;
          scan.mode = SCAN_MARKED_STRING;
          i += marker - 1;
        }
        break;
      }
      case SCAN_MARKED_STRING:
        if (c == '<' && is_own_marker(scan, text + i, length - i)) {
          i += scan.marker_length + 3;
          scan.mode = SCAN_CODE;
          scan.after_operand = true;
          scan.word_length = 0;
          scan.previous = '>';
        }
        break;
      case SCAN_STRING:
        scan_string_byte(scan, c);
        break;
      case SCAN_BLOCK_COMMENT:
        if (scan.previous == OPENING_STAR) {
          scan.previous = 0;
        } else if (scan.previous == '*' && c == '/') {
          scan.mode = SCAN_CODE;
          scan.previous = 0;
          scan.word_length = 0;
        } else {
          scan.previous = c;
        }
        break;
      case SCAN_LINE_COMMENT:
        return length;
    }
  }
  return length;
}

}  // namespace marqueth
