#include "format/line_key.h"

#include <cstring>

namespace marqueth {

namespace {

// The longest words a key can hold: the key adds one space (and "DO " for
// a second word) and needs its zero byte.
constexpr size_t FIRST_WORD_LIMIT = LINE_KEY_SIZE - 2;
constexpr size_t SECOND_WORD_LIMIT = LINE_KEY_SIZE - 5;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void append_upper(LineKey& key, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) key.text[key.length++] = upper(text[i]);
}

template <size_t N>
bool equals(const LineKey& key, const char (&keyword)[N]) {
  return std::memcmp(key.text, keyword, N - 1) == 0;
}

// Every keyword ends in its space; the length picks the few candidates.
KeyKind classify(const LineKey& key) {
  switch (key.length) {
    case 2:
      return equals(key, "@ ") ? KEY_AT : KEY_OTHER;
    case 3:
      return equals(key, "IF ") ? KEY_IF : KEY_OTHER;
    case 5:
      if (equals(key, "ELSE ")) return KEY_ELSE;
      if (equals(key, "CASE ")) return KEY_CASE;
      return equals(key, "TEXT ") ? KEY_TEXT : KEY_OTHER;
    case 6:
      if (equals(key, "ENDIF ")) return KEY_ENDIF;
      return equals(key, "ENDDO ") ? KEY_ENDDO : KEY_OTHER;
    case 8:
      if (equals(key, "DO CASE ")) return KEY_DO_CASE;
      if (equals(key, "ENDCASE ")) return KEY_ENDCASE;
      return equals(key, "ENDTEXT ") ? KEY_ENDTEXT : KEY_OTHER;
    case 9:
      return equals(key, "DO WHILE ") ? KEY_DO_WHILE : KEY_OTHER;
    case 10:
      return equals(key, "OTHERWISE ") ? KEY_OTHERWISE : KEY_OTHER;
    default:
      return KEY_OTHER;
  }
}

void end_first_word(LineHead& head) {
  head.first_word_length = head.raw_length;
  head.is_do = head.raw_length == 2 && upper(head.raw[0]) == 'D' && upper(head.raw[1]) == 'O';
}

// Takes word bytes up to a space, a line feed, the end of the text or the
// word's limit; true when the word ended (it is then complete).
bool take_word(LineHead& head, const char* text, size_t length, size_t limit, size_t& taken) {
  while (taken < length) {
    char c = text[taken];
    if (c == ' ' || c == '\n' || head.raw_length == limit) return true;
    head.raw[head.raw_length++] = c;
    ++taken;
  }
  return false;
}

}  // namespace

void start_head(LineHead& head) {
  head.raw_length = 0;
  head.first_word_length = 0;
  head.spaces_after_do = 0;
  head.is_do = 0;
  head.stage = HEAD_FIRST_WORD;
}

size_t feed_head(LineHead& head, const char* text, size_t length) {
  size_t taken = 0;
  if (head.stage == HEAD_FIRST_WORD) {
    if (!take_word(head, text, length, FIRST_WORD_LIMIT, taken)) return taken;
    end_first_word(head);
    head.stage = head.is_do && text[taken] == ' ' ? HEAD_DO_SPACES : HEAD_COMPLETE;
  }
  if (head.stage == HEAD_DO_SPACES) {
    size_t first_space = taken;
    while (taken < length && text[taken] == ' ') ++taken;
    head.spaces_after_do += taken - first_space;
    if (taken == length) return taken;
    head.stage = HEAD_SECOND_WORD;
  }
  if (head.stage == HEAD_SECOND_WORD) {
    size_t limit = head.first_word_length + SECOND_WORD_LIMIT;
    if (take_word(head, text, length, limit, taken)) head.stage = HEAD_COMPLETE;
  }
  return taken;
}

void finish_head(LineHead& head) {
  if (head.stage == HEAD_FIRST_WORD) end_first_word(head);
  head.stage = HEAD_COMPLETE;
}

void make_key_from_head(const LineHead& head, LineKey& key) {
  key.length = 0;
  if (head.is_do) {
    append_upper(key, "DO ", 3);
    append_upper(key, head.raw + 2, head.raw_length - 2);
  } else {
    append_upper(key, head.raw, head.first_word_length);
  }
  key.text[key.length++] = ' ';
  key.text[key.length] = 0;
  key.kind = classify(key);
}

LineKey make_line_key(const char* trimmed, size_t length) {
  LineHead head;
  start_head(head);
  feed_head(head, trimmed, length);
  finish_head(head);
  LineKey key;
  make_key_from_head(head, key);
  return key;
}

}  // namespace marqueth
