#include "format/line_key.h"

#include <cstring>

namespace marqueth {

namespace {

// The longest words a key can hold: the key adds one space (and "DO " for
// a second word) and needs its zero byte.
constexpr size_t FIRST_WORD_LIMIT = LINE_KEY_SIZE - 2;
constexpr size_t SECOND_WORD_LIMIT = LINE_KEY_SIZE - 5;

struct Keyword {
  const char* text;
  size_t length;
  KeyKind kind;
};

constexpr Keyword KEYWORDS[] = {
    {"IF ", 3, KEY_IF},           {"ELSE ", 5, KEY_ELSE},
    {"ENDIF ", 6, KEY_ENDIF},     {"DO WHILE ", 9, KEY_DO_WHILE},
    {"ENDDO ", 6, KEY_ENDDO},     {"DO CASE ", 8, KEY_DO_CASE},
    {"CASE ", 5, KEY_CASE},       {"OTHERWISE ", 10, KEY_OTHERWISE},
    {"ENDCASE ", 8, KEY_ENDCASE}, {"TEXT ", 5, KEY_TEXT},
    {"ENDTEXT ", 8, KEY_ENDTEXT}, {"@ ", 2, KEY_AT},
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void append_upper(LineKey& key, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) key.text[key.length++] = upper(text[i]);
}

KeyKind classify(const LineKey& key) {
  for (const Keyword& keyword : KEYWORDS) {
    if (key.length == keyword.length && std::memcmp(key.text, keyword.text, key.length) == 0) {
      return keyword.kind;
    }
  }
  return KEY_OTHER;
}

void end_first_word(LineHead& head) {
  head.first_word_length = head.raw_length;
  head.is_do = head.raw_length == 2 && upper(head.raw[0]) == 'D' && upper(head.raw[1]) == 'O';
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
  while (taken < length && head.stage != HEAD_COMPLETE) {
    char c = text[taken];
    if (head.stage == HEAD_FIRST_WORD) {
      if (c == ' ' || c == '\n') {
        end_first_word(head);
        head.stage = head.is_do && c == ' ' ? HEAD_DO_SPACES : HEAD_COMPLETE;
      } else if (head.raw_length == FIRST_WORD_LIMIT) {
        end_first_word(head);
        head.stage = HEAD_COMPLETE;
      } else {
        head.raw[head.raw_length++] = c;
        ++taken;
      }
    } else if (head.stage == HEAD_DO_SPACES) {
      if (c == ' ') {
        ++head.spaces_after_do;
        ++taken;
      } else {
        head.stage = HEAD_SECOND_WORD;
      }
    } else if (c == ' ' || c == '\n' || head.raw_length - 2 == SECOND_WORD_LIMIT) {
      head.stage = HEAD_COMPLETE;
    } else {
      head.raw[head.raw_length++] = c;
      ++taken;
    }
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
