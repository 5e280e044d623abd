#include "format/harbour/harbour_streams.h"

#include <cstdint>
#include <string_view>

#include "format/ascii_text.h"
#include "format/harbour/harbour_commands.h"

namespace marqueth {

namespace {

// mod_harbour's own: TEMPLATE [USING x] [PARAMS ...], BLOCKS [TO b] [PARAMS ...].
constexpr std::string_view RUNTIME_STREAM_COMMANDS[] = {"TEMPLATE", "BLOCKS"};

// The lengths of those words, a bit for each, made at compile time.
constexpr uint64_t runtime_stream_lengths() {
  uint64_t lengths = 0;
  // TEMPLATE has 8 letters and BLOCKS 6, so bits 8 and 6 are set: 0x140. A word of 64 letters or
  // more would not fit this mask.
  for (std::string_view name : RUNTIME_STREAM_COMMANDS) lengths |= uint64_t{1} << name.size();
  return lengths;
}
constexpr uint64_t RUNTIME_STREAM_LENGTHS = runtime_stream_lengths();

constexpr std::string_view STREAM_PRAGMAS[] = {"__TEXT", "__STREAM", "__CSTREAM"};

template <size_t N>
bool word_is_one_of(const char* text, size_t start, size_t end,
                    const std::string_view (&words)[N]) {
  for (std::string_view word : words) {
    if (upper_word_is(text, start, end, word)) return true;
  }
  return false;
}

// The result of a rule, text[position] on: # pragma __text ...
bool is_stream_pragma(const char* text, size_t length, size_t position) {
  position = skip_blanks(text, length, position);
  if (position >= length || text[position] != '#') return false;
  size_t start = skip_blanks(text, length, position + 1);
  size_t end = word_end(text, length, start);
  if (!upper_word_is(text, start, end, "PRAGMA")) return false;
  start = skip_blanks(text, length, end);
  return word_is_one_of(text, start, word_end(text, length, start), STREAM_PRAGMAS);
}

}  // namespace

void learn_stream_command(HarbourStreamCommands& commands, const char* text, size_t length,
                          size_t start) {
  size_t directive = skip_blanks(text, length, start + 1);
  size_t directive_end = word_end(text, length, directive);
  if (!word_is_one_of(text, directive, directive_end, DEFINING_DIRECTIVES)) return;
  size_t name = skip_blanks(text, length, directive_end);
  size_t name_end = word_end(text, length, name);
  if (name_end == name || name_end - name > HARBOUR_STREAM_NAME_MAX) return;
  const char* arrow = nullptr;
  for (size_t i = name_end; i + 1 < length && arrow == nullptr; ++i) {
    if (text[i] == '=' && text[i + 1] == '>') arrow = text + i;
  }
  if (arrow == nullptr || !is_stream_pragma(text, length, arrow - text + 2)) return;
  // Passing name_end as the length makes the name look like the last word of its line, so what
  // follows it in the rule cannot make the lookup fail. The runtime's own words count as known too
  // and take no slot.
  if (opens_text_stream(commands, text, name_end, name)) return;  // known already
  if (commands.count == HARBOUR_STREAM_COMMAND_MAX) return;
  for (size_t i = name; i < name_end; ++i)
    commands.names[commands.count][i - name] = ascii_upper(text[i]);
  // The stored name has no terminator; this length alone says where it ends.
  commands.lengths[commands.count] = static_cast<uint8_t>(name_end - name);
  ++commands.count;
}

namespace {

// Whether a word of `length` bytes may name a command that opens a text
// stream, by the lengths of those known: most first words are told apart
// by their length alone.
bool may_name_stream(const HarbourStreamCommands& commands, size_t length) {
  // Shifting a 64-bit value by 64 or more is undefined, so the length is tested first.
  if (length < 64 && (RUNTIME_STREAM_LENGTHS >> length & 1) != 0) return true;
  for (size_t i = 0; i < commands.count; ++i) {
    if (commands.lengths[i] == length) return true;
  }
  return false;
}

}  // namespace

bool opens_text_stream(const HarbourStreamCommands& commands, const char* text, size_t length,
                       size_t start) {
  return opens_text_stream(commands, text, length, start, word_end(text, length, start));
}

bool opens_text_stream(const HarbourStreamCommands& commands, const char* text, size_t length,
                       size_t start, size_t end) {
  if (end == start || !may_name_stream(commands, end - start)) return false;
  size_t next = skip_blanks(text, length, end);
  bool comment = next + 1 < length && ((text[next] == '/' && text[next + 1] == '/') ||
                                       (text[next] == '&' && text[next + 1] == '&'));
  // "TEMPLATE USING x" passes; "blocks := 1" stops at the colon, and "blocks(1)" at the
  // parenthesis.
  if (next < length && !comment && !(next > end && is_word_byte(text[next]))) return false;
  if (word_is_one_of(text, start, end, RUNTIME_STREAM_COMMANDS)) return true;
  for (size_t i = 0; i < commands.count; ++i) {
    // Equal lengths keep the letter comparison inside the stored name.
    if (commands.lengths[i] != end - start) continue;
    size_t k = 0;
    while (k < end - start && ascii_upper(text[start + k]) == commands.names[i][k]) ++k;
    if (k == end - start) return true;
  }
  return false;
}

}  // namespace marqueth
