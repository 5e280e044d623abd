// The words that close or divide the harbour dialect's blocks, as tables:
// the blocks that END followed by a word closes (END_NAMES), and the
// closers and middles of one kind of block (BLOCK_LINES). The statement's
// words tell a closer by them, and the block decisions act on them.
#pragma once

#include <cstdint>

#include "format/block_kind.h"
#include "format/harbour/harbour_keywords.h"

namespace marqueth {

// The blocks that END followed by a word closes: END IF, END SEQUENCE ...
// To the compiler most of them are END alone (#command END <x> => end),
// which closes the innermost block whatever it is; END SEQUENCE, END
// SWITCH, END WITH and END OBJECT are closers of their own, and END CLASS
// is ENDCLASS.
struct EndName {
  HarbourWord word;
  BlockKind block;
  bool only_end;  // END alone to the compiler
};
inline constexpr EndName END_NAMES[] = {
    {HW_IF, BLOCK_IF, true},
    {HW_DO, BLOCK_WHILE, true},
    {HW_WHILE, BLOCK_WHILE, true},
    {HW_CASE, BLOCK_CASE, true},
    {HW_FOR, BLOCK_FOR, true},
    {HW_SWITCH, BLOCK_SWITCH, false},
    {HW_SEQUENCE, BLOCK_SEQUENCE, false},
    {HW_TRY, BLOCK_TRY, true},
    {HW_WITH, BLOCK_WITH, false},
    {HW_OBJECT, BLOCK_WITH, false},
    {HW_CLASS, BLOCK_CLASS, false},
};

// The names of the blocks that END followed by one closes, as written out:
// END and a slip of the keys on one of them closes the innermost block of
// that name, as the compiler reads it. TRY and BEGIN SEQUENCE close each other.
struct BlockName {
  BlockKind block;
  const char* name;
};
inline constexpr BlockName BLOCK_NAMES[] = {
    {BLOCK_IF, "IF"},
    {BLOCK_WHILE, "WHILE"},
    {BLOCK_WHILE, "DO"},
    {BLOCK_CASE, "CASE"},
    {BLOCK_FOR, "FOR"},
    {BLOCK_SWITCH, "SWITCH"},
    {BLOCK_SEQUENCE, "SEQUENCE"},
    {BLOCK_SEQUENCE, "TRY"},
    {BLOCK_TRY, "TRY"},
    {BLOCK_TRY, "SEQUENCE"},
    {BLOCK_WITH, "WITH"},
    {BLOCK_WITH, "OBJECT"},
    {BLOCK_CLASS, "CLASS"},
    {BLOCK_NAMESPACE, "NAMESPACE"},
};

// The closers and middles that belong to one kind of block and do nothing
// else. (CASE, OTHERWISE, DEFAULT and ENDCASE also get blank lines.)
struct BlockLine {
  HarbourWord word;
  bool closes;  // a closer; else a middle
  BlockKind block;
  BlockWord name;
};
inline constexpr BlockLine BLOCK_LINES[] = {
    {HW_ELSEIF, false, BLOCK_IF, WORD_ELSEIF},
    {HW_ELSE, false, BLOCK_IF, WORD_ELSE},
    {HW_ENDIF, true, BLOCK_IF, WORD_ENDIF},
    {HW_ENDDO, true, BLOCK_WHILE, WORD_ENDDO},
    {HW_NEXT, true, BLOCK_FOR, WORD_NEXT},
    {HW_ENDSWITCH, true, BLOCK_SWITCH, WORD_ENDSWITCH},
    {HW_RECOVER, false, BLOCK_SEQUENCE, WORD_RECOVER},
    {HW_ALWAYS, false, BLOCK_SEQUENCE, WORD_ALWAYS},
    {HW_ENDSEQUENCE, true, BLOCK_SEQUENCE, WORD_ENDSEQUENCE},
    {HW_CATCH, false, BLOCK_TRY, WORD_CATCH},
    {HW_FINALLY, false, BLOCK_TRY, WORD_FINALLY},
    {HW_ENDTRY, true, BLOCK_TRY, WORD_ENDTRY},
    {HW_ENDWITH, true, BLOCK_WITH, WORD_ENDWITH},
    {HW_ENDCLASS, true, BLOCK_CLASS, WORD_ENDCLASS},
};

// The entry of BLOCK_LINES of each word, made at compile time, so that a
// statement's first word finds its entry at once: its index plus one, 0
// for a word of none.
struct BlockLineIndex {
  uint8_t of_word[HARBOUR_WORD_COUNT];
  bool valid;  // every entry's word is a keyword, none has two entries
};

constexpr BlockLineIndex make_block_line_index() {
  BlockLineIndex index{};
  index.valid = true;
  uint8_t place = 0;
  for (const BlockLine& entry : BLOCK_LINES) {
    ++place;
    if (entry.word == HW_NONE || entry.word >= HARBOUR_WORD_COUNT ||
        index.of_word[entry.word] != 0) {
      index.valid = false;
      continue;
    }
    index.of_word[entry.word] = place;
  }
  return index;
}

inline constexpr BlockLineIndex BLOCK_LINE_INDEX = make_block_line_index();
static_assert(BLOCK_LINE_INDEX.valid, "every closer and middle is a keyword of one entry");

// The entry of BLOCK_LINES of `word`, nullptr for none.
inline const BlockLine* block_line_of(HarbourWord word) {
  uint8_t place = BLOCK_LINE_INDEX.of_word[word];
  return place == 0 ? nullptr : &BLOCK_LINES[place - 1];
}

}  // namespace marqueth
