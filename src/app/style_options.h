// The long options that state a house style, one for each aspect that takes
// a word ("--case-column=indented"), in one table, so that reading them and
// printing a style as them ("--show-style") cannot drift apart. "--indent=N"
// and "--flat-routines" / "--indent-routines" are the step's and the
// routine bodies'. The command blocks are a list of pairs, OPENER:WORD
// (the opener's first word or "@", and the word after END), separated by
// commas, or "none": "--command-blocks=DEFINE:WINDOW,MENU:MENU", as an
// .editorconfig gives them too (marqueth_command_blocks).
#pragma once

#include <cstddef>

#include "format/house_style.h"
#include "textio/text_writer.h"

namespace marqueth {

struct StyleWord {
  const char* word;  // after the "="
  int value;
};

struct StyleAspect {
  const char* option;  // after the "--"
  int HouseStyle::*field;
  const StyleWord* words;
  size_t word_count;
};

enum StyleAspectIndex : size_t {
  ASPECT_RETURN,
  ASPECT_CASE,
  ASPECT_DECLARATION,
  ASPECT_CLOSER,
  ASPECT_COMMENT,
  ASPECT_DIRECTIVE,
  ASPECT_CONDITIONAL,
  ASPECT_SECTION,
  ASPECT_ENDCLASS,
  ASPECT_LINE_COLUMNS,
  STYLE_ASPECT_COUNT,
};

extern const StyleAspect STYLE_ASPECTS[STYLE_ASPECT_COUNT];

// An aspect that takes a number of columns, 1 to LARGEST_INDENT_STEP, or
// one word for the default ("--for-offset=4", "--for-offset=step").
struct StyleOffset {
  const char* option;  // after the "--"
  int64_t HouseStyle::*field;
  const char* word;    // the default's name
  int64_t word_value;  // what the word sets: set, and below 1
};

enum StyleOffsetIndex : size_t {
  OFFSET_BODY,
  OFFSET_FOR,
  OFFSET_CASE,
  OFFSET_ELSE,
  OFFSET_MINORITY,
  STYLE_OFFSET_COUNT,
};

extern const StyleOffset STYLE_OFFSETS[STYLE_OFFSET_COUNT];

// Sets the offset to the columns `value` gives in plain decimal digits, or
// to the word's value; false for anything else.
bool set_style_offset(const StyleOffset& offset, const char* value, HouseStyle& style);

// Sets the aspect to the value `word` names; false where it names none.
bool set_style_aspect(const StyleAspect& aspect, const char* word, HouseStyle& style);

// The words of an aspect as --help shows them: "opener|indented".
void put_aspect_words(const StyleAspect& aspect, TextWriter& out);

// Adds the pairs of the list `value` (blanks around each pair allowed, in
// either letter case) to `blocks`, each once; false where a pair is not
// OPENER:WORD of words of at most COMMAND_WORD_MAX letters, digits or
// underscores that start with no digit, WORD closes a block of the
// language (IF, SEQUENCE ...), or the pairs are more than
// COMMAND_PAIRS_MAX. "none" is no list: see is_no_command_blocks.
bool read_command_blocks(const char* value, CommandBlocks& blocks);

// Whether `value` is "none", in either letter case.
bool is_no_command_blocks(const char* value);

// The .editorconfig key of an aspect that has an option: "marqueth_" and the
// option's name with "-" as "_" ("marqueth_case_column"), taking the
// option's own values. The routine bodies' key is marqueth_flat_routines,
// true (--flat-routines) or false (--indent-routines); the step, indent
// style and tab width are the usual indent_size, indent_style and
// tab_width. A value is taken in either letter case, as .editorconfig
// files give the usual ones.
void put_option_key(const char* option, TextWriter& out);

// Sets in `style` the aspect, offset or routine bodies that the property
// `name` states with `value`; false where `name` is no such key or `value`
// is none of the values it takes (the style is then not touched).
bool set_style_key(const char* name, const char* value, HouseStyle& style);

// The style as the options that state it, in the order --help lists them:
// "--indent=N", the routine bodies' option, the indent style and the tab
// width, the aspects in their table's order, the offsets in theirs, then
// the command blocks, separated by spaces; nothing for an unset aspect.
// With `only`, only the aspects whose field is not 0 there.
void put_style_options(const HouseStyle& style, TextWriter& out, const HouseStyle* only = nullptr);

// The same style as .editorconfig properties, one "key = value" line each
// in the same order: indent_size, marqueth_flat_routines, indent_style,
// tab_width, the aspects' and the offsets' keys, marqueth_command_blocks.
void put_style_keys(const HouseStyle& style, TextWriter& out);

}  // namespace marqueth
