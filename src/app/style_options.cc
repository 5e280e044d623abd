#include "app/style_options.h"

#include <cstdint>
#include <cstring>

namespace marqueth {

namespace {

constexpr StyleWord RETURN_WORDS[] = {{"body", RETURN_AT_BODY}, {"routine", RETURN_AT_ROUTINE}};
constexpr StyleWord CASE_WORDS[] = {{"opener", CASE_AT_OPENER}, {"indented", CASE_INDENTED}};
constexpr StyleWord DECLARATION_WORDS[] = {{"body", DECLARATIONS_AT_BODY},
                                           {"routine", DECLARATIONS_AT_ROUTINE}};
constexpr StyleWord CLOSER_WORDS[] = {{"body", CLOSER_WITH_BODY}, {"opener", CLOSER_AT_OPENER}};
constexpr StyleWord COMMENT_WORDS[] = {{"code", COMMENTS_AT_CODE},
                                       {"keep-zero", COMMENTS_KEEP_ZERO}};
constexpr StyleWord DIRECTIVE_WORDS[] = {
    {"zero", DIRECTIVES_AT_ZERO}, {"nested", DIRECTIVES_NESTED}, {"code", DIRECTIVES_AT_CODE}};
constexpr StyleWord SECTION_WORDS[] = {{"members", SECTIONS_WITH_MEMBERS},
                                       {"class", SECTIONS_AT_CLASS}};

template <size_t N>
constexpr StyleAspect aspect(const char* option, int HouseStyle::*field,
                             const StyleWord (&words)[N]) {
  return {option, field, words, N};
}

void put_number(int64_t number, TextWriter& out) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (count > 0) put_char(out, digits[--count]);
}

void put_separator(bool& first, TextWriter& out) {
  if (!first) put_char(out, ' ');
  first = false;
}

}  // namespace

const StyleAspect STYLE_ASPECTS[STYLE_ASPECT_COUNT] = {
    aspect("return-column", &HouseStyle::return_column, RETURN_WORDS),
    aspect("case-column", &HouseStyle::case_column, CASE_WORDS),
    aspect("declaration-column", &HouseStyle::declaration_column, DECLARATION_WORDS),
    aspect("closer-column", &HouseStyle::closer_column, CLOSER_WORDS),
    aspect("comment-column", &HouseStyle::comment_column, COMMENT_WORDS),
    aspect("directive-column", &HouseStyle::directive_column, DIRECTIVE_WORDS),
    aspect("section-column", &HouseStyle::section_column, SECTION_WORDS),
};

bool set_style_aspect(const StyleAspect& aspect, const char* word, HouseStyle& style) {
  for (size_t i = 0; i < aspect.word_count; ++i) {
    if (std::strcmp(word, aspect.words[i].word) == 0) {
      style.*aspect.field = aspect.words[i].value;
      return true;
    }
  }
  return false;
}

void put_aspect_words(const StyleAspect& aspect, TextWriter& out) {
  for (size_t i = 0; i < aspect.word_count; ++i) {
    if (i > 0) put_char(out, '|');
    put_text(out, aspect.words[i].word);
  }
}

void put_style_options(const HouseStyle& style, TextWriter& out) {
  bool first = true;
  if (style.step != 0) {
    put_separator(first, out);
    put_text(out, "--indent=");
    put_number(style.step, out);
  }
  if (style.routine_bodies != BODIES_UNSET) {
    put_separator(first, out);
    put_text(out, style.routine_bodies == BODIES_FLAT ? "--flat-routines" : "--indent-routines");
  }
  if (style.indent_style != INDENT_STYLE_UNSET) {
    put_separator(first, out);
    put_text(out, style.indent_style == INDENT_WITH_TABS ? "--indent-style=tab"
                                                         : "--indent-style=space");
  }
  if (style.tab_width != 0) {
    put_separator(first, out);
    put_text(out, "--tab-width=");
    put_number(style.tab_width, out);
  }
  for (const StyleAspect& aspect : STYLE_ASPECTS) {
    int value = style.*aspect.field;
    for (size_t i = 0; i < aspect.word_count; ++i) {
      if (aspect.words[i].value != value) continue;
      put_separator(first, out);
      put_text(out, "--");
      put_text(out, aspect.option);
      put_char(out, '=');
      put_text(out, aspect.words[i].word);
    }
  }
}

}  // namespace marqueth
