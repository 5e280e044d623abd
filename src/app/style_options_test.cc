/*
 * Runs a table of property names and values through set_style_key and checks two things for each
 * row: the returned answer and the style left behind. A row starts from a zeroed HouseStyle, so no
 * row depends on another or on their order. The style it should give is built separately through
 * the row's member pointer, then the two are compared as whole styles, not just in the field
 * named.
 */
#include "app/style_options.h"

#include <gtest/gtest.h>

#include <string>

namespace marqueth {
namespace {

// Each key takes its option's values, in either letter case, and sets its
// own field alone; a name or a value it does not take sets nothing.
TEST(StyleKeys, EachKeyTakesItsOptionsValues) {
  // Each row sets exactly one of `wide` and `field` and leaves the other null. Two are needed
  // because a pointer to an int64_t member and one to an int member are different types.
  struct Case {
    const char* name;
    const char* value;
    int64_t HouseStyle::*wide;  // the field set, where it is an offset
    int HouseStyle::*field;     // or else
    // Since 0 means refused, a row cannot expect an accepted value of 0; the STATED_ constants
    // used here must therefore be nonzero.
    int64_t expected;           // 0: refused
  };
  // Refusals sit beside near matches: "step" is taken for the body offset but not for the else
  // offset, and the long run of 4s exceeds int64_t, so it must be refused rather than wrapped.
  const Case cases[] = {
      {"marqueth_flat_routines", "true", nullptr, &HouseStyle::routine_bodies, BODIES_FLAT},
      {"marqueth_flat_routines", "False", nullptr, &HouseStyle::routine_bodies, BODIES_INDENTED},
      {"marqueth_flat_routines", "yes", nullptr, &HouseStyle::routine_bodies, 0},
      {"marqueth_return_column", "routine", nullptr, &HouseStyle::return_column, RETURN_AT_ROUTINE},
      {"marqueth_case_column", "INDENTED", nullptr, &HouseStyle::case_column, CASE_INDENTED},
      {"marqueth_case_column", "indent", nullptr, &HouseStyle::case_column, 0},
      {"marqueth_declaration_column", "routine", nullptr, &HouseStyle::declaration_column,
       DECLARATIONS_AT_ROUTINE},
      {"marqueth_closer_column", "opener", nullptr, &HouseStyle::closer_column, CLOSER_AT_OPENER},
      {"marqueth_comment_column", "keep-zero", nullptr, &HouseStyle::comment_column,
       COMMENTS_KEEP_ZERO},
      {"marqueth_directive_column", "nested", nullptr, &HouseStyle::directive_column,
       DIRECTIVES_NESTED},
      {"marqueth_conditional_code", "outside", nullptr, &HouseStyle::conditional_code,
       IF_CODE_NESTED_OUTSIDE},
      {"marqueth_section_column", "class", nullptr, &HouseStyle::section_column, SECTIONS_AT_CLASS},
      {"marqueth_endclass_column", "Members", nullptr, &HouseStyle::endclass_column,
       ENDCLASS_WITH_MEMBERS},
      {"marqueth_endclass_column", "class", nullptr, &HouseStyle::endclass_column,
       ENDCLASS_AT_CLASS},
      {"marqueth_endclass_column", "step", nullptr, &HouseStyle::endclass_column, 0},
      {"marqueth_line_columns", "keep", nullptr, &HouseStyle::line_columns, LINE_COLUMNS_KEPT},
      {"marqueth_body_offset", "2", &HouseStyle::body_offset, nullptr, 2},
      {"marqueth_body_offset", "Step", &HouseStyle::body_offset, nullptr, STATED_ONE_STEP},
      {"marqueth_for_offset", "33", &HouseStyle::for_offset, nullptr, 0},
      {"marqueth_case_offset", "5", &HouseStyle::branch_offset, nullptr, 5},
      {"marqueth_else_offset", "0", &HouseStyle::else_offset, nullptr, STATED_NO_OFFSET},
      {"marqueth_else_offset", "1", &HouseStyle::else_offset, nullptr, 1},
      {"marqueth_else_offset", "step", &HouseStyle::else_offset, nullptr, 0},
      {"marqueth_minority_step", "none", &HouseStyle::minority_step, nullptr, STATED_NO_STEP},
      {"marqueth_minority_step", "step", &HouseStyle::minority_step, nullptr, 0},
      {"marqueth_minority_step", "444444444444444444444444444444444444", &HouseStyle::minority_step,
       nullptr, 0},
      {"marqueth_case-column", "indented", nullptr, &HouseStyle::case_column, 0},
      {"case_column", "indented", nullptr, &HouseStyle::case_column, 0},
      {"marqueth_case_columns", "indented", nullptr, &HouseStyle::case_column, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    HouseStyle style{};
    EXPECT_EQ(set_style_key(c.name, c.value, style), c.expected != 0);
    // In a refused row the assignment below stores 0 into a zeroed field, so the comparison then
    // demands an untouched style.
    HouseStyle expected{};
    if (c.wide != nullptr) expected.*c.wide = c.expected;
    if (c.field != nullptr) expected.*c.field = static_cast<int>(c.expected);
    EXPECT_TRUE(same_styles(style, expected));
  }
}

}  // namespace
}  // namespace marqueth
