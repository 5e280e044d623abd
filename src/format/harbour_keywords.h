// The words the harbour dialect knows at the start of a statement (and as
// the word after DO, END, STATIC, INIT, EXIT, BEGIN, WITH, CREATE), in one
// list. A word matches an entry when it is the entry's keyword or, where the
// entry allows it, an abbreviation of at least `shortest` letters, as
// Clipper accepts (ENDI for ENDIF, OTHE for OTHERWISE). No abbreviation
// matches two entries; harbour_keywords_test checks that for every entry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace marqueth {

enum HarbourWord : uint8_t {
  HW_NONE,
  HW_IF,
  HW_ELSEIF,
  HW_ELSE,
  HW_ENDIF,
  HW_DO,
  HW_WHILE,
  HW_ENDDO,
  HW_CASE,
  HW_OTHERWISE,
  HW_ENDCASE,
  HW_FOR,
  HW_NEXT,
  HW_SWITCH,
  HW_ENDSWITCH,
  HW_DEFAULT,
  HW_BEGIN,
  HW_SEQUENCE,
  HW_RECOVER,
  HW_ALWAYS,
  HW_ENDSEQUENCE,
  HW_TRY,
  HW_CATCH,
  HW_FINALLY,
  HW_ENDTRY,
  HW_WITH,
  HW_OBJECT,
  HW_ENDWITH,
  HW_CLASS,
  HW_CREATE,
  HW_ENDCLASS,
  HW_END,
  HW_FUNCTION,
  HW_PROCEDURE,
  HW_METHOD,
  HW_STATIC,
  HW_INIT,
  HW_EXIT,
  HW_RETURN,
  HW_TEXT,
  HW_ENDTEXT,
  HW_NOTE,
};

struct HarbourKeyword {
  const char* word;  // upper case
  uint8_t shortest;  // the shortest abbreviation accepted; the word's length for none
  HarbourWord meaning;
};

extern const HarbourKeyword HARBOUR_KEYWORDS[];
extern const size_t HARBOUR_KEYWORD_COUNT;

// The longest keyword; longer words are never keywords.
constexpr size_t HARBOUR_WORD_MAX = 12;

// The meaning of an upper-cased word, HW_NONE for a word of no keyword.
HarbourWord find_harbour_word(const char* upper, size_t length);

}  // namespace marqueth
