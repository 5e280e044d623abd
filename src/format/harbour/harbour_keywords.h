// The words the harbour dialect knows at the start of a statement (and as
// the word after DO, END, STATIC, INIT, EXIT, BEGIN, WITH, CREATE), in one
// list. A word matches an entry when it is the entry's keyword or, where the
// entry allows it, an abbreviation of at least `shortest` letters, as
// Clipper accepts (ENDI for ENDIF, OTHE for OTHERWISE). No abbreviation
// matches two entries: the lookup table, made at compile time with every
// abbreviation as a word of its own, refuses to build otherwise, and
// harbour_keywords_test checks that every one finds its entry. A lookup
// hashes the word, as two 8-byte numbers, to the few places it may stand.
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

constexpr size_t HARBOUR_WORD_COUNT = HW_NOTE + 1;

struct HarbourKeyword {
  const char* word;  // upper case
  uint8_t shortest;  // the shortest abbreviation accepted; the word's length for none
  HarbourWord meaning;
};

// The longest keyword; longer words are never keywords.
constexpr size_t HARBOUR_WORD_MAX = 12;

// Clipper's own statements take abbreviations down to four letters; the
// words that Harbour and xHarbour added are only recognised in full.
inline constexpr HarbourKeyword HARBOUR_KEYWORDS[] = {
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

inline constexpr size_t HARBOUR_KEYWORD_COUNT =
    sizeof HARBOUR_KEYWORDS / sizeof HARBOUR_KEYWORDS[0];

// The lengths of the accepted forms of the keywords by their first letter,
// a bit for each length, made at compile time from the list.
struct KeywordLengths {
  uint16_t by_letter[26];
  bool valid;  // every keyword starts with A to Z and is shorter than 16
};

constexpr KeywordLengths make_keyword_lengths() {
  KeywordLengths lengths{};
  lengths.valid = true;
  for (const HarbourKeyword& keyword : HARBOUR_KEYWORDS) {
    size_t full = 0;
    while (keyword.word[full] != 0) ++full;
    char first = keyword.word[0];
    if (first < 'A' || first > 'Z' || full >= 16) {
      lengths.valid = false;
      continue;
    }
    for (size_t length = keyword.shortest; length <= full; ++length) {
      lengths.by_letter[first - 'A'] =
          static_cast<uint16_t>(lengths.by_letter[first - 'A'] | 1u << length);
    }
  }
  return lengths;
}

inline constexpr KeywordLengths KEYWORD_LENGTHS = make_keyword_lengths();
static_assert(KEYWORD_LENGTHS.valid, "every keyword's first letter and length fit the table");

// Whether a word of `length` bytes (1 to HARBOUR_WORD_MAX) that starts with
// the word byte `first`, in either case, may be a keyword: most names are
// told from the keywords by these two alone, before the word is looked up.
inline bool may_be_harbour_word(char first, size_t length) {
  // A letter's case bit cleared; a digit or _ then falls outside A to Z.
  unsigned letter = static_cast<unsigned>(static_cast<unsigned char>(first) & ~0x20u) - 'A';
  return letter < 26 && (KEYWORD_LENGTHS.by_letter[letter] >> length & 1u) != 0;
}

// The meaning of an upper-cased word, HW_NONE for a word of no keyword.
HarbourWord find_harbour_word(const char* upper, size_t length);

// The same for a word already packed as the table keeps its forms: its
// upper-cased bytes 0 to 7 in `low` and 8 on in `high`, the first byte
// lowest, zero past its `length` (1 to HARBOUR_WORD_MAX).
HarbourWord find_packed_harbour_word(uint64_t low, uint64_t high, size_t length);

}  // namespace marqueth
