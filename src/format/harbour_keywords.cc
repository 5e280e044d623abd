/*
 * Maps an upper-cased word to its statement keyword by trying the table's entries in turn, the
 * first match deciding. Each entry carries its own minimum length, so a full word and an
 * abbreviation go through the same prefix comparison.
 */
#include "format/harbour_keywords.h"

#include <cstring>

namespace marqueth {

// Clipper's own statements take abbreviations down to four letters; the
// words that Harbour and xHarbour added are only recognised in full.
const HarbourKeyword HARBOUR_KEYWORDS[] = {
    {"IF", 2, HW_IF},
    {"ELSEIF", 5, HW_ELSEIF},
    {"ELSE", 4, HW_ELSE},
    {"ENDIF", 4, HW_ENDIF},
    {"DO", 2, HW_DO},
    {"WHILE", 4, HW_WHILE},
    {"ENDDO", 4, HW_ENDDO},
    {"ENDWHILE", 8, HW_ENDDO},
    {"CASE", 4, HW_CASE},
    {"OTHERWISE", 4, HW_OTHERWISE},
    {"ENDCASE", 4, HW_ENDCASE},
    {"FOR", 3, HW_FOR},
    {"NEXT", 4, HW_NEXT},
    {"ENDFOR", 6, HW_NEXT},
    {"SWITCH", 6, HW_SWITCH},
    {"ENDSWITCH", 9, HW_ENDSWITCH},
    {"DEFAULT", 7, HW_DEFAULT},
    {"BEGIN", 4, HW_BEGIN},
    {"SEQUENCE", 4, HW_SEQUENCE},
    {"RECOVER", 4, HW_RECOVER},
    {"ALWAYS", 6, HW_ALWAYS},
    {"ENDSEQUENCE", 11, HW_ENDSEQUENCE},
    {"TRY", 3, HW_TRY},
    {"CATCH", 5, HW_CATCH},
    {"FINALLY", 7, HW_FINALLY},
    {"ENDTRY", 6, HW_ENDTRY},
    {"WITH", 4, HW_WITH},
    {"OBJECT", 6, HW_OBJECT},
    {"ENDWITH", 7, HW_ENDWITH},
    {"CLASS", 5, HW_CLASS},
    {"CREATE", 6, HW_CREATE},
    {"ENDCLASS", 8, HW_ENDCLASS},
    {"END", 3, HW_END},
    {"FUNCTION", 4, HW_FUNCTION},
    {"PROCEDURE", 4, HW_PROCEDURE},
    {"METHOD", 6, HW_METHOD},
    {"STATIC", 4, HW_STATIC},
    {"INIT", 4, HW_INIT},
    {"EXIT", 4, HW_EXIT},
    {"RETURN", 4, HW_RETURN},
    {"TEXT", 4, HW_TEXT},
    {"ENDTEXT", 4, HW_ENDTEXT},
    {"NOTE", 4, HW_NOTE},
};

const size_t HARBOUR_KEYWORD_COUNT = sizeof HARBOUR_KEYWORDS / sizeof HARBOUR_KEYWORDS[0];

// `upper` needs no terminating zero, since only `length` letters are read. ENDI passes over
// ELSEIF, which needs 5 letters, differs from ELSE, and matches ENDIF; END is too short for ENDIF
// and the other closers, and so reaches its own entry.
HarbourWord find_harbour_word(const char* upper, size_t length) {
  if (length == 0 || length > HARBOUR_WORD_MAX) return HW_NONE;
  for (const HarbourKeyword& keyword : HARBOUR_KEYWORDS) {
    if (keyword.word[0] != upper[0] || length < keyword.shortest) continue;
    // The length test must come first: it keeps the comparison within the keyword and turns away
    // longer words, such as NEXTS against NEXT.
    if (length <= std::strlen(keyword.word) && std::memcmp(keyword.word, upper, length) == 0) {
      return keyword.meaning;
    }
  }
  return HW_NONE;
}

}  // namespace marqueth
