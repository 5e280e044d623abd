// The file's own rules that change what a statement's first word means to
// the blocks: a #command, #xcommand, #translate or #xtranslate whose name is
// a keyword (#xcommand IF <c> THEN <s> => IF <c> ; <s> ; END, #xcommand
// ENDWITH => Self := NIL), or a #define or rule whose result has one at the
// start of one of its statements (#define IFNIL( x ) IF( (x) == NIL ),
// #xcommand TRY => b := ErrorBlock( ... ) ;; BEGIN SEQUENCE). A statement
// that begins with such a name, and has the rule's first further word
// where it has one (THEN), is read as the rule's result (harbour_rules
// decides what that result does to the blocks). The result may go on over
// the directive's continued lines; each line end counts as a ';'. Rule
// names match in any letter case, #define names in theirs. At most
// HARBOUR_USER_COMMAND_MAX rules are kept, and a rule whose result does not
// fit HARBOUR_COMMAND_RESULT_MAX bytes is not; the state is
// zero-initialised, holds no pointers and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace marqueth {

// The directives that define a rule of the preprocessor (#command ...).
inline constexpr std::string_view DEFINING_DIRECTIVES[] = {"COMMAND", "XCOMMAND", "TRANSLATE",
                                                           "XTRANSLATE"};

constexpr size_t HARBOUR_USER_COMMAND_MAX = 16;
constexpr size_t HARBOUR_COMMAND_WORD_MAX = 24;
constexpr size_t HARBOUR_COMMAND_RESULT_MAX = 160;

struct HarbourUserCommand {
  char name[HARBOUR_COMMAND_WORD_MAX];  // upper case, or as written for a #define
  uint8_t name_length;
  bool exact_case;                         // a #define name
  char further[HARBOUR_COMMAND_WORD_MAX];  // the pattern's next word, upper case; may be empty
  uint8_t further_length;
  char result[HARBOUR_COMMAND_RESULT_MAX];  // what the statement becomes
  uint8_t result_length;
};

struct HarbourUserCommands {
  HarbourUserCommand rules[HARBOUR_USER_COMMAND_MAX];
  size_t count;
  uint32_t name_lengths;  // bit n: one of the `count` rules kept has a name of n bytes
  uint64_t name_firsts;   // bit n: one has a name whose first byte, in upper case, is n modulo 64
  // The rule being read: it goes on over the directive's next line, it is
  // among the `count` kept, its name is a keyword, its result did not fit.
  bool collecting;
  bool counted;
  bool name_is_keyword;
  bool cut;
};

// Reads the rule that the preprocessor line at text[start] (its #)
// defines, and keeps it where it can change a statement's blocks.
void learn_user_command(HarbourUserCommands& commands, const char* text, size_t length,
                        size_t start);

// A line continuing a preprocessor line (its text from `start`): more of
// the result of the rule it began, if any.
void continue_user_command(HarbourUserCommands& commands, const char* text, size_t length,
                           size_t start);

// The rule that the statement at text[start] is written with, or nullptr.
const HarbourUserCommand* find_user_command(const HarbourUserCommands& commands, const char* text,
                                            size_t length, size_t start);

// The same for a caller that has measured the statement's first word:
// text[start, end).
const HarbourUserCommand* find_user_command(const HarbourUserCommands& commands, const char* text,
                                            size_t length, size_t start, size_t end);

}  // namespace marqueth
