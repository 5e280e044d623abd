#include "format/line_key.h"

#include <cstring>

#include "textio/byte_scan.h"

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

// Up to eight bytes of a word as one number, the letters folded to lower
// case by setting bit 5. Only A to Z and a to z fold onto a to z, so
// comparing folded words with lower-case keywords is an exact comparison of
// the upper-cased words.
template <size_t LENGTH>
uint64_t folded(const char* word) {
  static_assert(LENGTH <= 8, "eight bytes at most");
  uint64_t value = 0;
  std::memcpy(&value, word, LENGTH);
  return value | (0x2020202020202020ULL >> (8 * (8 - LENGTH)));
}

template <size_t SIZE>
bool word_is(const char* word, const char (&keyword)[SIZE]) {
  constexpr size_t LENGTH = SIZE - 1;
  constexpr size_t FIRST = LENGTH < 8 ? LENGTH : 8;
  uint64_t expected = 0;
  std::memcpy(&expected, keyword, FIRST);
  if (folded<FIRST>(word) != expected) return false;
  if constexpr (LENGTH > 8) {
    uint64_t rest = 0;
    std::memcpy(&rest, keyword + 8, LENGTH - 8);
    return folded<LENGTH - 8>(word + 8) == rest;
  }
  return true;
}

// The keyword the words make, if any; the length picks the few candidates.
KeyKind classify(const LineHead& head) {
  const char* word = head.first_word;
  if (head.is_do) {
    const char* second = head.second_word;
    if (head.second_word_length == 5 && word_is(second, "while")) return KEY_DO_WHILE;
    if (head.second_word_length == 4 && word_is(second, "case")) return KEY_DO_CASE;
    return KEY_OTHER;
  }
  switch (head.first_word_length) {
    case 1:
      return word[0] == '@' ? KEY_AT : KEY_OTHER;
    case 2:
      return word_is(word, "if") ? KEY_IF : KEY_OTHER;
    case 4:
      if (word_is(word, "else")) return KEY_ELSE;
      if (word_is(word, "case")) return KEY_CASE;
      return word_is(word, "text") ? KEY_TEXT : KEY_OTHER;
    case 5:
      if (word_is(word, "endif")) return KEY_ENDIF;
      return word_is(word, "enddo") ? KEY_ENDDO : KEY_OTHER;
    case 7:
      if (word_is(word, "endcase")) return KEY_ENDCASE;
      return word_is(word, "endtext") ? KEY_ENDTEXT : KEY_OTHER;
    case 9:
      return word_is(word, "otherwise") ? KEY_OTHERWISE : KEY_OTHER;
    default:
      return KEY_OTHER;
  }
}

bool is_kept(const LineHead& head, const char* word) {
  return word >= head.kept && word < head.kept + LINE_KEY_SIZE;
}

// The piece ends inside the head: its words move into the head's buffer.
void keep_words(LineHead& head) {
  if (head.first_word != nullptr && !is_kept(head, head.first_word)) {
    std::memmove(head.kept, head.first_word, head.first_word_length);
    head.first_word = head.kept;
  }
  char* second_place = head.kept + head.first_word_length;
  if (head.second_word != nullptr && head.second_word != second_place) {
    std::memmove(second_place, head.second_word, head.second_word_length);
    head.second_word = second_place;
  }
}

// Takes word bytes up to a space, a line feed, the end of the text or the
// word's limit; true when the word ended (it is then complete).
bool take_word(LineHead& head, const char*& word, size_t& word_length, size_t limit,
               const char* text, size_t length, size_t& taken) {
  if (word == nullptr) word = text + taken;
  size_t room = limit - word_length;
  size_t rest = length - taken;
  size_t count = find_either(text + taken, rest < room ? rest : room, ' ', '\n');
  if (is_kept(head, word)) std::memcpy(const_cast<char*>(word) + word_length, text + taken, count);
  word_length += count;
  taken += count;
  return taken < length;
}

void end_first_word(LineHead& head) {
  head.is_do = head.first_word_length == 2 && upper(head.first_word[0]) == 'D' &&
               upper(head.first_word[1]) == 'O';
}

}  // namespace

void start_head(LineHead& head) {
  head.first_word = nullptr;
  head.first_word_length = 0;
  head.second_word = nullptr;
  head.second_word_length = 0;
  head.spaces_after_do = 0;
  head.is_do = 0;
  head.stage = HEAD_FIRST_WORD;
}

size_t feed_head(LineHead& head, const char* text, size_t length) {
  size_t taken = 0;
  if (head.stage == HEAD_FIRST_WORD) {
    if (!take_word(head, head.first_word, head.first_word_length, FIRST_WORD_LIMIT, text, length,
                   taken)) {
      keep_words(head);
      return taken;
    }
    end_first_word(head);
    head.stage = head.is_do && text[taken] == ' ' ? HEAD_DO_SPACES : HEAD_COMPLETE;
  }
  if (head.stage == HEAD_DO_SPACES) {
    size_t first_space = taken;
    while (taken < length && text[taken] == ' ') ++taken;
    head.spaces_after_do += taken - first_space;
    if (taken == length) {
      keep_words(head);
      return taken;
    }
    head.stage = HEAD_SECOND_WORD;
  }
  if (head.stage == HEAD_SECOND_WORD) {
    if (head.second_word == nullptr && is_kept(head, head.first_word)) {
      head.second_word = head.kept + head.first_word_length;
    }
    if (take_word(head, head.second_word, head.second_word_length, SECOND_WORD_LIMIT, text,
                  length, taken)) {
      head.stage = HEAD_COMPLETE;
    } else {
      keep_words(head);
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
    append_upper(key, head.second_word, head.second_word_length);
  } else {
    append_upper(key, head.first_word, head.first_word_length);
  }
  key.text[key.length++] = ' ';
  key.text[key.length] = 0;
  key.kind = classify(head);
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
