/*
 * Gathers a line's first word, and after DO its second, from pieces that may split the line
 * anywhere. The order is start_head, feed_head for each piece, finish_head at the line's end, then
 * make_key_from_head. The stage carries over between pieces, and words cut off by a piece's end
 * move to the head's buffer, so they no longer depend on that piece.
 */
#include "format/line_head.h"

#include <cstring>

#include "scan/byte_scan.h"

namespace marqueth {

namespace {

bool is_kept(const LineHead& head, const char* word) {
  return word >= head.kept && word < head.kept + LINE_KEY_SIZE;
}

// The piece ends inside the head: its words move into the head's buffer.
void keep_words(LineHead& head) {
  if (head.first_word != nullptr && !is_kept(head, head.first_word)) {
    std::memmove(head.kept, head.first_word, head.first_word_length);
    head.first_word = head.kept;
  }
  // The first word's length is final before a second word exists, so this place does not shift;
  // after DO it is kept + 2.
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
  // A word already in the buffer grows by copying; one still in the piece lies there unbroken and
  // needs only a longer length.
  if (is_kept(head, word)) std::memcpy(const_cast<char*>(word) + word_length, text + taken, count);
  word_length += count;
  taken += count;
  // Bytes left over also mean that the limit was met. If the limit falls on the piece's last byte,
  // the word stays open until the next piece, where it has no room and ends.
  return taken < length;
}

// Called only on a complete word: after a piece that ends in DO, the next may start with WN.
void end_first_word(LineHead& head) {
  head.is_do = is_do_word(head.first_word, head.first_word_length);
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
    // The first word was kept from an earlier piece, so the second is gathered right behind it;
    // otherwise take_word points it into the piece.
    if (head.second_word == nullptr && is_kept(head, head.first_word)) {
      head.second_word = head.kept + head.first_word_length;
    }
    if (take_word(head, head.second_word, head.second_word_length, SECOND_WORD_LIMIT, text, length,
                  taken)) {
      head.stage = HEAD_COMPLETE;
    } else {
      keep_words(head);
    }
  }
  return taken;
}

void finish_head(LineHead& head) {
  // Only a line that ends inside its first word still has to be tested for DO; the later stages
  // are reached after that test.
  if (head.stage == HEAD_FIRST_WORD) end_first_word(head);
  head.stage = HEAD_COMPLETE;
}

void make_key_from_head(const LineHead& head, LineKey& key) {
  if (head.is_do) {
    make_key(true, head.second_word, head.second_word_length, key);
  } else {
    make_key(false, head.first_word, head.first_word_length, key);
  }
}

}  // namespace marqueth
