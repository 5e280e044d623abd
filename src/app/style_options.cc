/*
 * Reads the words and numbers of the style options and .editorconfig keys into a HouseStyle, and
 * writes a HouseStyle back as options or as key lines. The tables of aspects and offsets drive
 * both directions: the setters look a value up in a row, and put_style walks the same rows to find
 * the word for a stored value. Command blocks have a small parser of their own, which takes one
 * pair at a time between commas. A refused value is told by returning false, and no state is kept
 * between calls.
 */
#include "app/style_options.h"

#include <cstdint>
#include <cstring>

#include "format/ascii_text.h"
#include "format/run_options.h"

namespace marqueth {

namespace {

// The words must be lower case and at most 31 bytes long: set_style_key lowers a value into a
// 32-byte buffer before it is compared exactly. Their order is the order in which put_aspect_words
// lists them.
constexpr StyleWord RETURN_WORDS[] = {{"body", RETURN_AT_BODY}, {"routine", RETURN_AT_ROUTINE}};
constexpr StyleWord CASE_WORDS[] = {{"opener", CASE_AT_OPENER}, {"indented", CASE_INDENTED}};
constexpr StyleWord DECLARATION_WORDS[] = {{"body", DECLARATIONS_AT_BODY},
                                           {"routine", DECLARATIONS_AT_ROUTINE}};
constexpr StyleWord CLOSER_WORDS[] = {{"body", CLOSER_WITH_BODY}, {"opener", CLOSER_AT_OPENER}};
constexpr StyleWord COMMENT_WORDS[] = {{"code", COMMENTS_AT_CODE},
                                       {"keep-zero", COMMENTS_KEEP_ZERO}};
constexpr StyleWord DIRECTIVE_WORDS[] = {
    {"zero", DIRECTIVES_AT_ZERO}, {"nested", DIRECTIVES_NESTED}, {"code", DIRECTIVES_AT_CODE}};
constexpr StyleWord CONDITIONAL_WORDS[] = {{"flat", IF_CODE_FLAT},
                                           {"nested", IF_CODE_NESTED},
                                           {"outside", IF_CODE_NESTED_OUTSIDE},
                                           {"inside", IF_CODE_NESTED_INSIDE}};
constexpr StyleWord SECTION_WORDS[] = {{"members", SECTIONS_WITH_MEMBERS},
                                       {"class", SECTIONS_AT_CLASS}};
constexpr StyleWord ENDCLASS_WORDS[] = {{"class", ENDCLASS_AT_CLASS},
                                        {"members", ENDCLASS_WITH_MEMBERS}};
constexpr StyleWord LINE_WORDS[] = {{"place", LINE_COLUMNS_PLACED}, {"keep", LINE_COLUMNS_KEPT}};

// N is deduced from the word list, so the count cannot drift from it. The row keeps a pointer to
// the list, which must therefore live as long as the table.
template <size_t N>
constexpr StyleAspect aspect(const char* option, int HouseStyle::*field,
                             const StyleWord (&words)[N]) {
  return {option, field, words, N};
}

// The number must not be negative. The digits come out lowest first and are put in reverse; 20
// bytes hold the 19 digits of the largest int64_t. The do loop gives zero its one digit.
void put_number(int64_t number, TextWriter& out) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (count > 0) put_char(out, digits[--count]);
}

void put_separator(bool& first, TextWriter& out) {
  if (!first) put_char(out, ' ');
  first = false;
}

// A word as the file's statements are read for them: word bytes, the
// first no digit.
bool starts_word(char c) { return is_word_byte(c) && !(c >= '0' && c <= '9'); }

// A word of the list at `position`, upper case, into `word`; returns where
// it ends, or nullptr where no word of at most COMMAND_WORD_MAX bytes
// stands there.
const char* take_list_word(const char* position, char (&word)[COMMAND_WORD_MAX + 1]) {
  if (!starts_word(*position)) return nullptr;
  size_t size = 0;
  for (; is_word_byte(*position); ++position) {
    // Too long a word is refused, not cut short. The test comes before the store, which also
    // leaves room for the closing zero.
    if (size == COMMAND_WORD_MAX) return nullptr;
    word[size++] = ascii_upper(*position);
  }
  word[size] = 0;
  return position;
}

const char* skip_list_blanks(const char* position) {
  while (*position == ' ' || *position == '\t') ++position;
  return position;
}

// One OPENER:WORD pair at `position`, blanks around it passed over; returns
// where it ends, or nullptr.
const char* take_pair(const char* position, CommandPair& pair) {
  position = skip_list_blanks(position);
  if (*position == '@') {
    std::strcpy(pair.opener, "@");
    ++position;
  } else {
    position = take_list_word(position, pair.opener);
    if (position == nullptr) return nullptr;
  }
  // No blanks are skipped on either side of the colon: "a:b , c:d" passes this far, "a : b" does
  // not.
  if (*position != ':') return nullptr;
  ++position;
  // "+WORD": the block that ACTIVATE WORD closes.
  if (*position == ACTIVATED_MARK) {
    char word[COMMAND_WORD_MAX + 1];
    position = take_list_word(position + 1, word);
    // The mark takes one byte of pair.word, so the word after it may have at most COMMAND_WORD_MAX
    // - 1 bytes; a longer one would overrun the copy below.
    if (position == nullptr || std::strlen(word) == COMMAND_WORD_MAX) return nullptr;
    pair.word[0] = ACTIVATED_MARK;
    std::strcpy(pair.word + 1, word);
  } else {
    position = take_list_word(position, pair.word);
    if (position == nullptr) return nullptr;
  }
  if (names_language_block(closer_key_word(pair.word))) return nullptr;
  return skip_list_blanks(position);
}

// A pair already in the list counts as added, even when the list is full. Opener and word are
// compared together, so one opener may stand with several words. False means only that there is no
// room.
bool add_pair(const CommandPair& pair, CommandBlocks& blocks) {
  for (size_t i = 0; i < blocks.count; ++i) {
    if (std::strcmp(blocks.pairs[i].opener, pair.opener) == 0 &&
        std::strcmp(blocks.pairs[i].word, pair.word) == 0) {
      return true;
    }
  }
  if (blocks.count == COMMAND_PAIRS_MAX) return false;
  blocks.pairs[blocks.count++] = pair;
  return true;
}

// Writes the form that read_command_blocks takes, with the words in upper case and any mark still
// in front. An empty list becomes "none", which is_no_command_blocks recognises.
void put_command_blocks(const CommandBlocks& blocks, TextWriter& out) {
  if (blocks.count == 0) put_text(out, "none");
  for (size_t i = 0; i < blocks.count; ++i) {
    if (i > 0) put_char(out, ',');
    put_text(out, blocks.pairs[i].opener);
    put_char(out, ':');
    put_text(out, blocks.pairs[i].word);
  }
}

// The option of the routine bodies, whose key takes true or false.
constexpr const char* FLAT_ROUTINES = "flat-routines";
constexpr const char KEY_PREFIX[] = "marqueth_";
constexpr size_t KEY_PREFIX_SIZE = sizeof KEY_PREFIX - 1;

// Whether `name` is the .editorconfig key of `option` (put_option_key).
bool names_key(const char* name, const char* option) {
  if (std::strncmp(name, KEY_PREFIX, KEY_PREFIX_SIZE) != 0) return false;
  for (name += KEY_PREFIX_SIZE; *option != 0; ++option, ++name) {
    // For "flat-routines" the rest of the key must be "flat_routines"; a dash in the key does not
    // match. A key that ends early differs here at its closing zero, so nothing is read beyond it.
    if (*name != (*option == '-' ? '_' : *option)) return false;
  }
  return *name == 0;
}

// How a style is put: as the options that state it, separated by spaces,
// or as .editorconfig lines.
enum StyleForm { AS_OPTIONS, AS_KEYS };

// Refers to the caller's TextWriter, which must outlive it. `first` matters only for AS_OPTIONS,
// where spaces go between settings; as keys, each setting ends its own line.
struct SettingWriter {
  TextWriter& out;
  StyleForm form;
  bool first;
};

// Starts one setting, "--option=" or "key = ": the key is `usual_key`,
// where a property every editor reads states it, or else the option's.
void start_setting(SettingWriter& writer, const char* option, const char* usual_key = nullptr) {
  if (writer.form == AS_OPTIONS) {
    put_separator(writer.first, writer.out);
    put_text(writer.out, "--");
    put_text(writer.out, option);
    put_char(writer.out, '=');
    return;
  }
  if (usual_key != nullptr) {
    put_text(writer.out, usual_key);
  } else {
    put_option_key(option, writer.out);
  }
  put_text(writer.out, " = ");
}

void end_setting(SettingWriter& writer) {
  if (writer.form == AS_KEYS) put_char(writer.out, '\n');
}

// As options the two choices are separate switches without a value, so start_setting, which puts
// "=", cannot be used and the separator is put here.
void put_routine_bodies(int bodies, SettingWriter& writer) {
  bool flat = bodies == BODIES_FLAT;
  if (writer.form == AS_OPTIONS) {
    put_separator(writer.first, writer.out);
    put_text(writer.out, flat ? "--flat-routines" : "--indent-routines");
    return;
  }
  start_setting(writer, FLAT_ROUTINES);
  put_text(writer.out, flat ? "true" : "false");
  end_setting(writer);
}

// Every aspect of `style` that is set, or only those whose field `only`
// marks (not 0).
void put_style(const HouseStyle& style, SettingWriter& writer, const HouseStyle* only) {
  // The callers pass 1 where `only` is null, because the argument is evaluated before this test
  // and must not read through a null pointer.
  auto shows = [only](int64_t marked) { return only == nullptr || marked != 0; };
  TextWriter& out = writer.out;
  if (style.step != 0 && shows(only != nullptr ? only->step : 1)) {
    start_setting(writer, "indent", "indent_size");
    put_number(style.step, out);
    end_setting(writer);
  }
  if (style.routine_bodies != BODIES_UNSET && shows(only != nullptr ? only->routine_bodies : 1)) {
    put_routine_bodies(style.routine_bodies, writer);
  }
  // The indent style, the tab width and the command blocks are left out whenever `only` is given,
  // whatever it marks.
  if (style.indent_style != INDENT_STYLE_UNSET && only == nullptr) {
    start_setting(writer, "indent-style", "indent_style");
    put_text(out, style.indent_style == INDENT_WITH_TABS ? "tab" : "space");
    end_setting(writer);
  }
  if (style.tab_width != 0 && only == nullptr) {
    start_setting(writer, "tab-width", "tab_width");
    put_number(style.tab_width, out);
    end_setting(writer);
  }
  for (const StyleAspect& aspect : STYLE_ASPECTS) {
    if (!shows(only != nullptr ? only->*aspect.field : 1)) continue;
    for (size_t i = 0; i < aspect.word_count; ++i) {
      // A field whose value matches no word writes nothing. The loop does not stop at a match, so
      // two words of one aspect must not share a value, or both would be written.
      if (aspect.words[i].value != style.*aspect.field) continue;
      start_setting(writer, aspect.option);
      put_text(out, aspect.words[i].word);
      end_setting(writer);
    }
  }
  for (const StyleOffset& offset : STYLE_OFFSETS) {
    int64_t value = style.*offset.field;
    if (value == 0 || !shows(only != nullptr ? only->*offset.field : 1)) continue;
    start_setting(writer, offset.option);
    // A positive value is a number of columns. A negative one is put as the row's word without
    // being compared, so a row can have just one such value.
    if (value > 0) {
      put_number(value, out);
    } else {
      put_text(out, offset.word);
    }
    end_setting(writer);
  }
  // An empty list that was set on purpose is written as "none"; without commands_set it could not
  // be told from a list never given.
  if ((style.commands_set != 0 || style.commands.count > 0) && only == nullptr) {
    start_setting(writer, "command-blocks");
    put_command_blocks(style.commands, out);
    end_setting(writer);
  }
}

}  // namespace

// Adds to what `blocks` already holds, and pairs read before a faulty one stay there when the
// result is false. "none" is not taken as an empty list here: that is the work of
// is_no_command_blocks.
bool read_command_blocks(const char* value, CommandBlocks& blocks) {
  const char* position = value;
  while (true) {
    CommandPair pair{};
    position = take_pair(position, pair);
    if (position == nullptr || !add_pair(pair, blocks)) return false;
    if (*position == 0) return true;
    if (*position != ',') return false;
    ++position;
  }
}

bool is_no_command_blocks(const char* value) {
  const char* none = "none";
  for (; *none != 0; ++none, ++value) {
    if (ascii_lower(*value) != *none) return false;
  }
  return *value == 0;
}

// The order of the rows is the order in which put_style writes the aspects. A new row needs its
// STYLE_ASPECT_COUNT raised too.
const StyleAspect STYLE_ASPECTS[STYLE_ASPECT_COUNT] = {
    aspect("return-column", &HouseStyle::return_column, RETURN_WORDS),
    aspect("case-column", &HouseStyle::case_column, CASE_WORDS),
    aspect("declaration-column", &HouseStyle::declaration_column, DECLARATION_WORDS),
    aspect("closer-column", &HouseStyle::closer_column, CLOSER_WORDS),
    aspect("comment-column", &HouseStyle::comment_column, COMMENT_WORDS),
    aspect("directive-column", &HouseStyle::directive_column, DIRECTIVE_WORDS),
    aspect("conditional-code", &HouseStyle::conditional_code, CONDITIONAL_WORDS),
    aspect("section-column", &HouseStyle::section_column, SECTION_WORDS),
    aspect("endclass-column", &HouseStyle::endclass_column, ENDCLASS_WORDS),
    aspect("line-columns", &HouseStyle::line_columns, LINE_WORDS),
};

// The word values must be negative: 0 means unset in put_style, and a positive value would be
// written as columns.
const StyleOffset STYLE_OFFSETS[STYLE_OFFSET_COUNT] = {
    {"body-offset", &HouseStyle::body_offset, "step", STATED_ONE_STEP},
    {"for-offset", &HouseStyle::for_offset, "step", STATED_ONE_STEP},
    {"case-offset", &HouseStyle::branch_offset, "step", STATED_ONE_STEP},
    {"else-offset", &HouseStyle::else_offset, "0", STATED_NO_OFFSET},
    {"minority-step", &HouseStyle::minority_step, "none", STATED_NO_STEP},
};

// Takes the row's word or a number from 1 to LARGEST_INDENT_STEP; `style` is unchanged on false.
bool set_style_offset(const StyleOffset& offset, const char* value, HouseStyle& style) {
  // The word goes first because it may look like a number: "0" is the word of else-offset, while
  // for body-offset it reaches the number test and is refused.
  if (std::strcmp(value, offset.word) == 0) {
    style.*offset.field = offset.word_value;
    return true;
  }
  int64_t columns = 0;
  if (*value == 0) return false;
  for (; *value != 0; ++value) {
    if (*value < '0' || *value > '9') return false;
    columns = columns * 10 + (*value - '0');
    // Tested after each digit, so that a long run of digits is refused before `columns` can
    // overflow.
    if (columns > LARGEST_INDENT_STEP) return false;
  }
  if (columns == 0) return false;
  style.*offset.field = columns;
  return true;
}

bool set_style_aspect(const StyleAspect& aspect, const char* word, HouseStyle& style) {
  for (size_t i = 0; i < aspect.word_count; ++i) {
    if (std::strcmp(word, aspect.words[i].word) == 0) {
      style.*aspect.field = aspect.words[i].value;
      return true;
    }
  }
  return false;
}

// For return-column this gives "body|routine".
void put_aspect_words(const StyleAspect& aspect, TextWriter& out) {
  for (size_t i = 0; i < aspect.word_count; ++i) {
    if (i > 0) put_char(out, '|');
    put_text(out, aspect.words[i].word);
  }
}

// The counterpart of names_key: "return-column" becomes "marqueth_return_column". A change to one
// needs the same change in the other.
void put_option_key(const char* option, TextWriter& out) {
  put_text(out, KEY_PREFIX);
  for (; *option != 0; ++option) put_char(out, *option == '-' ? '_' : *option);
}

// False stands for an unknown key as well as for a bad value. Keys for the step, the indent style,
// the tab width and the command blocks are not handled here.
bool set_style_key(const char* name, const char* value, HouseStyle& style) {
  // Every value a key takes is a lower-case word or a number.
  char lower[32];
  size_t size = 0;
  for (; value[size] != 0; ++size) {
    // Leaves room for the closing zero: 31 bytes pass, and a longer value is refused rather than
    // cut to something that might match.
    if (size + 1 == sizeof lower) return false;
    lower[size] = ascii_lower(value[size]);
  }
  lower[size] = 0;
  if (names_key(name, FLAT_ROUTINES)) {
    bool flat = std::strcmp(lower, "true") == 0;
    if (!flat && std::strcmp(lower, "false") != 0) return false;
    style.routine_bodies = flat ? BODIES_FLAT : BODIES_INDENTED;
    return true;
  }
  for (const StyleAspect& aspect : STYLE_ASPECTS) {
    // The first row whose key matches decides the result, so a bad word for it is not tried on
    // further rows.
    if (names_key(name, aspect.option)) return set_style_aspect(aspect, lower, style);
  }
  for (const StyleOffset& offset : STYLE_OFFSETS) {
    if (names_key(name, offset.option)) return set_style_offset(offset, lower, style);
  }
  return false;
}

// With `only`, just the aspects whose field there is not 0 are written, but with the values of
// `style`. No space or line end follows the last option.
void put_style_options(const HouseStyle& style, TextWriter& out, const HouseStyle* only) {
  SettingWriter writer{out, AS_OPTIONS, true};
  put_style(style, writer, only);
}

void put_style_keys(const HouseStyle& style, TextWriter& out) {
  SettingWriter writer{out, AS_KEYS, true};
  put_style(style, writer, nullptr);
}

}  // namespace marqueth
