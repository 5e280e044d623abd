// The file's own rules that change what a statement's first word means to
// the blocks: a #command, #xcommand, #translate or #xtranslate whose name is
// a keyword (#xcommand IF <c> THEN <s> => IF <c> ; <s> ; END, #xcommand
// ENDWITH => Self := NIL), or a #define or rule whose result begins with
// one (#define IFANY( x ) IF( (x) != NIL )). A statement that begins with
// such a name, and has the rule's first further word where it has one
// (THEN), is read as the rule's result: a result that closes what it opens
// is a statement of its own. The result may stand on the directive's next,
// continued line. Rule names match in any letter case, #define names in
// theirs. At most HARBOUR_USER_COMMAND_MAX rules are kept, each cut to the
// lengths below; the state is zero-initialised, holds no pointers and
// allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace marqueth {

constexpr size_t HARBOUR_USER_COMMAND_MAX = 16;
constexpr size_t HARBOUR_COMMAND_WORD_MAX = 24;
constexpr size_t HARBOUR_COMMAND_RESULT_MAX = 64;

struct HarbourUserCommand {
  char name[HARBOUR_COMMAND_WORD_MAX];  // upper case, or as written for a #define
  uint8_t name_length;
  bool exact_case;                         // a #define name
  char further[HARBOUR_COMMAND_WORD_MAX];  // the pattern's next word, upper case; may be empty
  uint8_t further_length;
  char result[HARBOUR_COMMAND_RESULT_MAX];  // the start of what the statement becomes
  uint8_t result_length;
  bool result_closes;  // the result has a closer of its own (END, ENDIF, NEXT ...)
};

struct HarbourUserCommands {
  HarbourUserCommand rules[HARBOUR_USER_COMMAND_MAX];
  size_t count;
  bool result_pending;  // the last rule's result is on the directive's next line
};

// Remembers the rule that the preprocessor line at text[start] (its #)
// defines, where it can change a statement's blocks.
void learn_user_command(HarbourUserCommands& commands, const char* text, size_t length,
                        size_t start);

// A line continuing a preprocessor line: the result of the rule it began,
// if that is still to come.
void continue_user_command(HarbourUserCommands& commands, const char* text, size_t length,
                           size_t start);

// The rule that the statement at text[start] is written with, or nullptr.
const HarbourUserCommand* find_user_command(const HarbourUserCommands& commands, const char* text,
                                            size_t length, size_t start);

}  // namespace marqueth
