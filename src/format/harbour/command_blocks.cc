#include "format/harbour/command_blocks.h"

#include <algorithm>
#include <cstring>

#include "format/ascii_text.h"
#include "format/formatter_state.h"

namespace marqueth {

namespace {

using Word = char[COMMAND_WORD_MAX + 1];

bool starts_comment_at(const char* text, size_t length, size_t position) {
  if (position + 1 >= length) return false;
  char c = text[position];
  char next = text[position + 1];
  return (c == '/' && (next == '/' || next == '*')) || (c == '&' && next == '&');
}

// The word at text[position], upper case, into `word`; a word too long for
// it is left empty, so that it matches none.
size_t take_word(const char* text, size_t length, size_t position, Word& word) {
  size_t end = word_end(text, length, position);
  size_t size = end - position;
  if (size > COMMAND_WORD_MAX) size = 0;
  for (size_t i = 0; i < size; ++i) word[i] = ascii_upper(text[position + i]);
  word[size] = 0;
  return end;
}

bool is_letter(char c) { return is_word_byte(c) && !(c >= '0' && c <= '9'); }

// The statement's first words: "@" for a line that starts with one, then
// its names in order, past numbers, strings and punctuation, up to a
// comment. Returns how many were found.
size_t read_opener_words(const char* text, size_t length, size_t start,
                         Word (&words)[COMMAND_OPENER_WORDS]) {
  size_t count = 0;
  size_t position = start;
  if (position < length && text[position] == '@') {
    std::strcpy(words[count++], "@");
    ++position;
  } else if (position >= length || !is_letter(text[position])) {
    return 0;
  }
  while (position < length && count < COMMAND_OPENER_WORDS) {
    char c = text[position];
    if (starts_comment_at(text, length, position)) break;
    if (is_letter(c)) {
      position = take_word(text, length, position, words[count++]);
    } else if (is_word_byte(c)) {
      position = word_end(text, length, position);
    } else if (c == '"' || c == '\'') {
      const char* close =
          static_cast<const char*>(std::memchr(text + position + 1, c, length - position - 1));
      if (close == nullptr) break;
      position = static_cast<size_t>(close - text) + 1;
    } else {
      ++position;
    }
  }
  return count;
}

bool has_word(const Word* words, size_t count, const char* word) {
  for (size_t i = 0; i < count; ++i) {
    if (std::strcmp(words[i], word) == 0) return true;
  }
  return false;
}

CommandCandidate* find_candidate(CommandReading& reading, const char* opener, const char* word) {
  for (size_t i = 0; i < reading.count; ++i) {
    CommandCandidate& candidate = reading.candidates[i];
    if (std::strcmp(candidate.pair.opener, opener) == 0 &&
        std::strcmp(candidate.pair.word, word) == 0) {
      return &candidate;
    }
  }
  if (reading.count == COMMAND_CANDIDATES_MAX) return nullptr;
  CommandCandidate& added = reading.candidates[reading.count++];
  std::memset(static_cast<void*>(&added), 0, sizeof added);
  std::strcpy(added.pair.opener, opener);
  std::strcpy(added.pair.word, word);
  return &added;
}

// How the closers of `word` stood: those that showed a block `step`
// columns in (any step, where `step` is 0); those that showed their opener
// with the lines between another offset in; those that showed it with the
// line after it at its column; and those that showed no opener at their
// column.
struct WordCount {
  int64_t at_step;
  int64_t elsewhere;
  int64_t flat;
  int64_t unshown;
};

WordCount count_word(const CommandReading& reading, const char* word, int64_t step) {
  WordCount count{};
  for (size_t i = 0; i < reading.count; ++i) {
    const CommandCandidate& candidate = reading.candidates[i];
    if (std::strcmp(candidate.pair.word, word) != 0) continue;
    count.unshown += candidate.unshown;
    count.flat += candidate.flat;
    for (size_t offset = 0; offset <= COMMAND_OFFSET_MAX; ++offset) {
      bool fits = step == 0 ? offset > 0 : static_cast<int64_t>(offset) == step;
      (fits ? count.at_step : count.elsewhere) += candidate.shown[offset];
      // A closer out of place shows its block only at the step its lines
      // are placed by: the file's own, or where it shows none, the default.
      bool moved_fits = static_cast<int64_t>(offset) == (step > 0 ? step : INDENT_STEP);
      (moved_fits ? count.at_step : count.unshown) += candidate.moved[offset];
      if (moved_fits) {
        count.at_step += candidate.moved_from_closer[offset];
        count.unshown -= candidate.moved_from_closer[offset];
      }
    }
  }
  return count;
}

}  // namespace

namespace {

// The words that name a block of the language, or start one: a word after
// END that any of them starts with (END SEQU, ENDI) is the language's.
constexpr const char* LANGUAGE_BLOCK_WORDS[] = {
    "IF",   "DO",     "WHILE", "CASE",      "FOR",  "SWITCH",   "SEQUENCE",  "TRY",
    "WITH", "OBJECT", "CLASS", "NAMESPACE", "TEXT", "FUNCTION", "PROCEDURE", "METHOD",
};

}  // namespace

bool names_language_block(const char* word) {
  size_t length = std::strlen(word);
  for (const char* name : LANGUAGE_BLOCK_WORDS) {
    if (std::strncmp(name, word, length) == 0) return true;
  }
  return false;
}

int command_opener(const CommandBlocks& blocks, const char* text, size_t length, size_t start) {
  Word words[COMMAND_OPENER_WORDS];
  size_t count = read_opener_words(text, length, start, words);
  if (count == 0) return -1;
  for (size_t i = 0; i < blocks.count; ++i) {
    const CommandPair& pair = blocks.pairs[i];
    if (std::strcmp(pair.opener, words[0]) == 0 &&
        has_word(words, count, closer_key_word(pair.word))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

namespace {

// `ACTIVATE word`: the word after the mark, whatever the clauses after it
// (ACTIVATE DIALOG oDlg CENTERED ON INIT ...).
bool activating_closer(const char* text, size_t length, size_t position, Word& key) {
  size_t next = skip_blanks(text, length, position);
  if (next == position || next >= length || !is_letter(text[next])) return false;
  Word word;
  size_t end = take_word(text, length, next, word);
  size_t size = std::strlen(word);
  if (size == 0 || size >= COMMAND_WORD_MAX || names_language_block(word)) return false;
  // ACTIVATE x := ... or ACTIVATE x( ... ) would be code, not a command.
  if (end < length && !is_blank(text[end]) && !starts_comment_at(text, length, end)) return false;
  key[0] = ACTIVATED_MARK;
  std::memcpy(key + 1, word, size + 1);
  return true;
}

}  // namespace

bool command_closer_word(const char* text, size_t length, size_t start,
                         char (&word)[COMMAND_WORD_MAX + 1]) {
  if (start + 3 > length || !is_letter(text[start])) return false;
  // Most statements are not: passed over before their first word is taken.
  char initial = ascii_upper(text[start]);
  if (initial == 'A') {
    if (ascii_upper(text[start + 1]) != 'C' || ascii_upper(text[start + 2]) != 'T') return false;
    Word first;
    size_t position = take_word(text, length, start, first);
    return std::strcmp(first, "ACTIVATE") == 0 && activating_closer(text, length, position, word);
  }
  if (initial != 'E' || ascii_upper(text[start + 1]) != 'N' ||
      ascii_upper(text[start + 2]) != 'D') {
    return false;
  }
  Word first;
  size_t position = take_word(text, length, start, first);
  if (std::strncmp(first, "END", 3) != 0) return false;
  if (first[3] != 0) {
    std::strcpy(word, first + 3);
  } else {
    size_t next = skip_blanks(text, length, position);
    if (next == position || next >= length || !is_letter(text[next])) return false;
    position = take_word(text, length, next, word);
  }
  if (word[0] == 0 || names_language_block(word)) return false;
  position = skip_blanks(text, length, position);
  return position >= length || starts_comment_at(text, length, position);
}

bool end_and_word(const char* text, size_t length, size_t start,
                  char (&word)[COMMAND_WORD_MAX + 1]) {
  if (start + 3 > length || !is_letter(text[start])) return false;
  Word first;
  size_t position = take_word(text, length, start, first);
  if (std::strcmp(first, "END") != 0) return false;
  size_t next = skip_blanks(text, length, position);
  if (next == position || next >= length || !is_letter(text[next])) return false;
  position = take_word(text, length, next, word);
  if (word[0] == 0) return false;
  position = skip_blanks(text, length, position);
  return position >= length || starts_comment_at(text, length, position);
}

namespace {

// `text` with its letter at `skip` left out.
void leave_out(const char* text, size_t skip, Word& out) {
  size_t size = 0;
  for (size_t i = 0; text[i] != 0; ++i) {
    if (i != skip) out[size++] = text[i];
  }
  out[size] = 0;
}

// Whether `longer` is `shorter` with one letter more somewhere.
bool one_letter_more(const char* longer, const char* shorter) {
  Word rest;
  for (size_t i = 0; longer[i] != 0; ++i) {
    leave_out(longer, i, rest);
    if (std::strcmp(rest, shorter) == 0) return true;
  }
  return false;
}

}  // namespace

bool misspells(const char* word, const char* name) {
  size_t size = std::strlen(word);
  size_t name_size = std::strlen(name);
  if (size > COMMAND_WORD_MAX || name_size > COMMAND_WORD_MAX) return false;
  if (size != name_size) {
    if (name_size < 3) return false;
    return size == name_size + 1 ? one_letter_more(word, name)
                                 : size + 1 == name_size && one_letter_more(name, word);
  }
  if (std::strcmp(word, name) == 0) return false;
  // A letter changed (the same place left out of both) or moved (the same
  // letter left out of two places).
  Word word_rest;
  Word name_rest;
  for (size_t i = 0; i < size; ++i) {
    leave_out(word, i, word_rest);
    for (size_t j = 0; j < size; ++j) {
      if (i != j && word[i] != name[j]) continue;
      leave_out(name, j, name_rest);
      if (std::strcmp(word_rest, name_rest) == 0) return true;
    }
  }
  return false;
}

bool closes_some_pair(const CommandBlocks& blocks, const char* word) {
  for (size_t i = 0; i < blocks.count; ++i) {
    if (std::strcmp(blocks.pairs[i].word, word) == 0) return true;
  }
  return false;
}

bool pair_closes_with(const CommandBlocks& blocks, size_t index, const char* word) {
  return index < blocks.count && std::strcmp(blocks.pairs[index].word, word) == 0;
}

namespace {

// The counts added between the opener at `column` and its closer are taken
// back: those of the lines that stand deeper, inside its command block
// `offset` columns in, become counts of that step; the others are lines out
// of place inside it, which the rules measured from the block around it.
void take_back(CommandReading& reading, size_t start, int64_t column, int64_t offset) {
  for (size_t i = start; i < reading.provisional_count; ++i) {
    CommandProvisional& count = reading.provisional[i];
    if (count.counter == nullptr) continue;
    --*count.counter;
    if (count.column > column) {
      ++*(offset <= count.widest ? &count.step_by_offset[offset] : count.step_other);
    }
    count.counter = nullptr;
  }
}

}  // namespace

namespace {

bool is_written(const CommandReading& reading, size_t column) {
  return (reading.written[column / 64] >> (column % 64) & 1) != 0;
}

// The statement at text[start] as an opener to be: its text kept, where
// it starts as an opener does ("@" or a word) and there is room.
bool keep_opener_text(CommandReading& reading, const char* text, size_t length, size_t start,
                      CommandColumnEntry& entry) {
  if (start >= length || !(text[start] == '@' || is_letter(text[start]))) return false;
  size_t size = length - start;
  if (size > COMMAND_TEXT_MAX - reading.text_used) return false;
  std::memcpy(reading.text + reading.text_used, text + start, size);
  entry.text_start = reading.text_used;
  entry.text_length = size;
  reading.text_used += size;
  return true;
}

// The statement `back` statements before the last one at `column`.
CommandColumnEntry& entry_back(CommandReading& reading, size_t column, size_t back) {
  size_t index = (reading.newest[column] + COMMAND_HISTORY - back) % COMMAND_HISTORY;
  return reading.columns[column][index];
}

// The opener of a closer with the key `word` at `column`: the last plain
// statement there whose first words include the word, past those that came
// to the column after it, unless a closer of the same word (END or
// ACTIVATE) stood there after it (then `stopped`). Its first words go to
// `words`, and whether it is the last statement at the column to `last`.
const CommandColumnEntry* find_opener(CommandReading& reading, size_t column, const char* word,
                                      Word (&words)[COMMAND_OPENER_WORDS], size_t& count,
                                      bool& last, bool& stopped) {
  if (!is_written(reading, column)) return nullptr;
  for (size_t back = 0; back < reading.held[column]; ++back) {
    const CommandColumnEntry& entry = entry_back(reading, column, back);
    if (entry.closer && std::strcmp(closer_key_word(entry.key), closer_key_word(word)) == 0) {
      stopped = true;
      return nullptr;
    }
    if (!entry.plain) continue;
    count = read_opener_words(reading.text + entry.text_start, entry.text_length, 0, words);
    last = back == 0;
    if (count > 0 && has_word(words, count, closer_key_word(word))) return &entry;
  }
  return nullptr;
}

// A statement the reading holds: a plain one in a column's ring (its
// column and how far back), or a closer in the ring of closers (`back` its
// index there).
struct HeldPlace {
  int64_t sequence;
  bool closer;
  uint8_t column;
  uint8_t back;
};

// The opener of a closer with the key `word` that stands at no opener's
// column (a closer out of place, or its opener): of the statements held,
// newest first, the first plain one whose first words include the word
// that no closer of the same word after it closed (END WINDOW and then
// ACTIVATE WINDOW close one window), as the compiler pairs them. Its
// column goes to `column`, its first words to `words`.
const CommandColumnEntry* find_open_opener(CommandReading& reading, const char* word,
                                           Word (&words)[COMMAND_OPENER_WORDS], size_t& count,
                                           int64_t& column) {
  HeldPlace places[COMMAND_COLUMNS_MAX * COMMAND_HISTORY + COMMAND_CLOSERS_HELD];
  size_t held = 0;
  for (size_t at = 0; at < COMMAND_COLUMNS_MAX; ++at) {
    if (!is_written(reading, at)) continue;
    for (size_t back = 0; back < reading.held[at]; ++back) {
      const CommandColumnEntry& entry = entry_back(reading, at, back);
      if (!entry.plain) continue;
      places[held++] = {entry.sequence, false, static_cast<uint8_t>(at),
                        static_cast<uint8_t>(back)};
    }
  }
  size_t closers =
      reading.closers_read < COMMAND_CLOSERS_HELD ? reading.closers_read : COMMAND_CLOSERS_HELD;
  for (size_t i = 0; i < closers; ++i) {
    const CommandClosed& closed = reading.closers[i];
    if (std::strcmp(closer_key_word(closed.key), closer_key_word(word)) != 0) continue;
    places[held++] = {closed.sequence, true, 0, static_cast<uint8_t>(i)};
  }
  std::sort(places, places + held,
            [](const HeldPlace& a, const HeldPlace& b) { return a.sequence > b.sequence; });
  size_t closed = 0;
  for (size_t i = 0; i < held; ++i) {
    if (places[i].closer) {
      ++closed;
      continue;
    }
    const CommandColumnEntry& entry = entry_back(reading, places[i].column, places[i].back);
    count = read_opener_words(reading.text + entry.text_start, entry.text_length, 0, words);
    if (count == 0 || !has_word(words, count, closer_key_word(word))) continue;
    if (closed == 0) {
      column = places[i].column;
      return &entry;
    }
    --closed;
  }
  return nullptr;
}

}  // namespace

void start_command_reading(CommandReading& reading) {
  std::memset(reading.written, 0, sizeof reading.written);
  reading.text_used = 0;
  reading.childless_count = 0;
  reading.last_column = 0;
  reading.statements = 0;
  reading.closers_read = 0;
  reading.provisional_count = 0;
  reading.count = 0;
}

void read_command_line(CommandReading& reading, const char* text, size_t length, size_t start,
                       int64_t column, bool plain) {
  int64_t before = reading.last_column;
  reading.last_column = column;
  if (before >= 0 && before < static_cast<int64_t>(COMMAND_COLUMNS_MAX) &&
      is_written(reading, static_cast<size_t>(before))) {
    CommandColumnEntry& previous = entry_back(reading, static_cast<size_t>(before), 0);
    if (previous.next_column < 0) previous.next_column = column;
  }
  if (column < 0 || column >= static_cast<int64_t>(COMMAND_COLUMNS_MAX)) return;
  while (reading.childless_count > 0 && reading.childless[reading.childless_count - 1] < column) {
    size_t parent = reading.childless[--reading.childless_count];
    for (size_t back = 0; back < reading.held[parent]; ++back) {
      CommandColumnEntry& entry = entry_back(reading, parent, back);
      if (entry.child_column != 0) break;
      entry.child_column = column;
    }
  }
  Word word;
  bool closer = command_closer_word(text, length, start, word);
  size_t at = static_cast<size_t>(column);
  if (!is_written(reading, at)) {
    reading.held[at] = 0;
    reading.newest[at] = 0;
    reading.written[at / 64] |= uint64_t{1} << (at % 64);
  }
  if (closer) {
    Word words[COMMAND_OPENER_WORDS];
    size_t count = 0;
    bool last = false;
    bool stopped = false;
    const CommandColumnEntry* opener = find_opener(reading, at, word, words, count, last, stopped);
    // The last statement at the closer's column shows its block where one
    // stood deeper after it (past lines out of place further out). An
    // earlier one, with lines at its column after it, shows its block where
    // the line right after it stood deeper (those lines are out of place),
    // and a block the file does not indent where that line stood at its
    // column.
    bool shown = opener != nullptr && opener->child_column > column &&
                 (last || opener->next_column > column);
    bool flat = opener != nullptr && !last && opener->next_column == column;
    bool moved = false;
    bool astray = false;
    int64_t opener_offset = 0;
    int64_t closer_offset = -1;  // none
    if (opener == nullptr && !stopped) {
      // A closer out of place (or its opener) shows the block where the
      // line right after the opener it closes stood deeper than both: one
      // at the column of the block's lines shows a file that does not
      // indent it, whatever its opener's column. The lines between are not
      // taken back: their block's offset is not the closer's to tell.
      int64_t opener_column = 0;
      opener = find_open_opener(reading, word, words, count, opener_column);
      moved = opener != nullptr && opener->next_column > opener_column &&
              opener->next_column > column &&
              opener->next_column - opener_column <= static_cast<int64_t>(COMMAND_OFFSET_MAX);
      if (moved) opener_offset = opener->next_column - opener_column;
      // An opener shallower than its closer may be the line out of place:
      // the line after it shows the block from the closer as well.
      if (moved && opener_column < column) closer_offset = opener->next_column - column;
      astray = opener != nullptr && opener->next_column == opener_column;
    }
    CommandCandidate* candidate = find_candidate(reading, opener != nullptr ? words[0] : "", word);
    int64_t offset = shown ? opener->child_column - column : 0;
    if (candidate != nullptr && moved) {
      ++candidate->moved[opener_offset];
      if (closer_offset > 0 && closer_offset != opener_offset &&
          closer_offset <= static_cast<int64_t>(COMMAND_OFFSET_MAX)) {
        ++candidate->moved_from_closer[closer_offset];
      }
    } else if (candidate != nullptr && shown) {
      ++candidate->shown[offset <= static_cast<int64_t>(COMMAND_OFFSET_MAX) ? offset : 0];
    } else if (candidate != nullptr && flat && column > 0) {
      // At column 0 a block whose lines stand there too may as well be
      // lines that lost their indentation: it shows no opener.
      ++candidate->flat;
    } else if (candidate != nullptr) {
      ++candidate->unshown;
      if (astray) ++candidate->astray;
    }
    if (shown) take_back(reading, opener->provisional_start, column, offset);
  }
  // The line at the column, newest of its ring.
  reading.newest[at] = static_cast<uint8_t>((reading.newest[at] + 1) % COMMAND_HISTORY);
  if (reading.held[at] < COMMAND_HISTORY) ++reading.held[at];
  CommandColumnEntry& entry = reading.columns[at][reading.newest[at]];
  std::memset(static_cast<void*>(&entry), 0, sizeof entry);
  entry.plain = plain && !closer && keep_opener_text(reading, text, length, start, entry);
  entry.closer = closer;
  if (closer) {
    std::strcpy(entry.key, word);
    CommandClosed& closed = reading.closers[reading.closers_read++ % COMMAND_CLOSERS_HELD];
    closed.sequence = reading.statements;
    std::strcpy(closed.key, word);
  }
  entry.provisional_start = reading.provisional_count;
  entry.next_column = -1;
  entry.sequence = reading.statements++;
  size_t& count = reading.childless_count;
  if (count == 0 || reading.childless[count - 1] != column) {
    reading.childless[count++] = static_cast<uint8_t>(column);
  }
}

void note_provisional(CommandReading& reading, const CommandProvisional& count) {
  if (count.counter == nullptr || reading.provisional_count == COMMAND_PROVISIONAL_MAX) return;
  reading.provisional[reading.provisional_count++] = count;
}

void mark_command_line_opening(CommandReading& reading) {
  int64_t column = reading.last_column;
  if (column >= 0 && column < static_cast<int64_t>(COMMAND_COLUMNS_MAX) &&
      is_written(reading, static_cast<size_t>(column))) {
    entry_back(reading, static_cast<size_t>(column), 0).plain = false;
  }
}

CommandBlocks decide_command_blocks(const CommandReading& reading, int64_t step) {
  CommandBlocks blocks{};
  bool kept[COMMAND_CANDIDATES_MAX] = {};
  for (size_t i = 0; i < reading.count && blocks.count < COMMAND_PAIRS_MAX; ++i) {
    const CommandCandidate& candidate = reading.candidates[i];
    if (candidate.pair.opener[0] == 0) continue;
    WordCount count = count_word(reading, candidate.pair.word, step);
    int64_t own = 0;
    for (size_t offset = 1; offset <= COMMAND_OFFSET_MAX; ++offset) {
      bool fits = step == 0 || static_cast<int64_t>(offset) == step;
      if (fits) own += candidate.shown[offset];
    }
    size_t fit = step > 0 && step <= static_cast<int64_t>(COMMAND_OFFSET_MAX)
                     ? static_cast<size_t>(step)
                     : INDENT_STEP;
    own += candidate.moved[fit] + candidate.moved_from_closer[fit];
    // A closer that shows no opener at its column may stand in a file that
    // does not indent the block, or be a line out of place (or its
    // opener's), and one that shows its block another offset in may have
    // its first line out of place: each counts half against the closers
    // that show the block. One that shows a block the file does not indent
    // counts whole.
    if (own > 0 && 2 * count.at_step >= 2 * count.flat + count.elsewhere + count.unshown) {
      blocks.pairs[blocks.count++] = candidate.pair;
      kept[i] = true;
    }
  }
  // The pairs whose closers all stood astray go with those of their opener
  // word kept on their own closers.
  size_t own_count = blocks.count;
  for (size_t i = 0; i < reading.count && blocks.count < COMMAND_PAIRS_MAX; ++i) {
    const CommandCandidate& candidate = reading.candidates[i];
    if (kept[i] || candidate.pair.opener[0] == 0 || candidate.astray == 0) continue;
    WordCount count = count_word(reading, candidate.pair.word, step);
    if (count.at_step != 0 || count.flat != 0 || count.elsewhere != 0 ||
        count.unshown != candidate.astray) {
      continue;
    }
    for (size_t k = 0; k < own_count; ++k) {
      if (std::strcmp(blocks.pairs[k].opener, candidate.pair.opener) == 0) {
        blocks.pairs[blocks.count++] = candidate.pair;
        break;
      }
    }
  }
  return blocks;
}

}  // namespace marqueth
