// The keys of the dBase dialect, the tool's default: the block commands and
// "@ ", the screen command whose letters keep their case. Add a keyword by
// adding a line; the table is checked when it is compiled.
#pragma once

#include "format/keyword_table.h"

namespace marqueth {

inline constexpr Keyword DBASE_KEYWORDS[] = {
    {"IF ", KEY_IF},           {"ELSE ", KEY_ELSE},
    {"ENDIF ", KEY_ENDIF},     {"DO WHILE ", KEY_DO_WHILE},
    {"ENDDO ", KEY_ENDDO},     {"DO CASE ", KEY_DO_CASE},
    {"CASE ", KEY_CASE},       {"OTHERWISE ", KEY_OTHERWISE},
    {"ENDCASE ", KEY_ENDCASE}, {"TEXT ", KEY_TEXT},
    {"ENDTEXT ", KEY_ENDTEXT}, {"@ ", KEY_AT},
};

// Each file that includes it has its own copy (internal linkage): a shared
// inline one makes the MinGW linker warn of its section under LTO.
constexpr KeywordTable DBASE_KEYWORD_TABLE = make_keyword_table(DBASE_KEYWORDS);
static_assert(DBASE_KEYWORD_TABLE.valid,
              "each dBase keyword: at most 16 bytes, upper case, "
              "ending in one space, listed once");

}  // namespace marqueth
