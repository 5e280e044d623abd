// The commands that open a text stream in the harbour dialect: the lines
// after such a command, up to ENDTEXT, are text and no code, as after TEXT.
// They are the commands mod_harbour's runtime defines for every script
// (TEMPLATE and BLOCKS), and those a file defines itself through #command,
// #xcommand, #translate or #xtranslate as one of the preprocessor's text
// streams (#pragma __text, __stream or __cstream). A command is its first
// word, matched in full and in any letter case; a word followed by anything
// but blanks and another word (x := 1, x(1)) is a name, no command. At most
// HARBOUR_STREAM_COMMAND_MAX learned commands of up to
// HARBOUR_STREAM_NAME_MAX letters are kept; the state is zero-initialised,
// holds no pointers and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace marqueth {

constexpr size_t HARBOUR_STREAM_COMMAND_MAX = 16;
constexpr size_t HARBOUR_STREAM_NAME_MAX = 24;

struct HarbourStreamCommands {
  char names[HARBOUR_STREAM_COMMAND_MAX][HARBOUR_STREAM_NAME_MAX];  // upper case
  uint8_t lengths[HARBOUR_STREAM_COMMAND_MAX];
  size_t count;
};

// Remembers the command that the preprocessor line at text[start] (its #)
// defines, when its result is a text stream; other lines change nothing.
void learn_stream_command(HarbourStreamCommands& commands, const char* text, size_t length,
                          size_t start);

// Whether the statement at text[start] is a command that opens a text stream.
bool opens_text_stream(const HarbourStreamCommands& commands, const char* text, size_t length,
                       size_t start);

// The same for a caller that has measured the statement's first word:
// text[start, end).
bool opens_text_stream(const HarbourStreamCommands& commands, const char* text, size_t length,
                       size_t start, size_t end);

}  // namespace marqueth
