// read_house_style: the house style that a text's own lines show, in the
// harbour dialect. The text goes through the harbour rules as formatting
// would take it, and for each statement the rules place, the column its
// maintainers gave it is set beside the lines it is measured from: the line
// that opened its block, its routine's first line, its DO CASE, its code
// block's first line, the code before it. Each aspect of the style is
// decided only where the file shows it clearly (enough lines, and a clear
// majority of them in one way); otherwise it is left unset, for
// .editorconfig or the default. Whether the file is indented with tabs or
// spaces is its majority of tab-led or space-led lines (leading_blanks.h),
// and the aspects are read from the lines indented its way: a tab counts
// `tab_width` columns, and lines of the other way are left out of the
// count. Nothing is allocated; the text is not changed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/harbour/command_blocks.h"
#include "format/harbour/harbour_rules.h"
#include "format/house_style.h"
#include "format/leading_blanks.h"
#include "format/run_options.h"

namespace marqueth {

// How much of a file's start the style is read from, in bytes of its lines
// and their line feeds (a carriage return before a line feed not counted):
// enough lines for any house style to show, and a bound on the cost of
// reading it.
constexpr size_t HOUSE_STYLE_SAMPLE_BYTES = 64 * 1024;
// Every statement of a sample keeps its text for the command blocks.
static_assert(HOUSE_STYLE_SAMPLE_BYTES <= COMMAND_TEXT_MAX, "a sample's text fits");

constexpr size_t STYLE_WIDEST = static_cast<size_t>(LARGEST_INDENT_STEP);

// The DO CASE and SWITCH blocks whose CASE lines are set against their
// closer (read_house_style): those inside fewer blocks than this, which
// keeps the reading's records small; deeper ones are read from their
// opener alone.
constexpr size_t BRANCH_DEPTH = 16;

// How often an offset of 1 to STYLE_WIDEST columns was seen, and how often none
// (0) or one out of range: wider, or behind (a line left of the one it is
// measured from, which no house style puts there). An aspect may count in
// `wide` too a line whose offset shows neither of its ways (an ENDCLASS in
// from CLASS where the member before it stands elsewhere).
struct StyleOffsets {
  int64_t count[STYLE_WIDEST + 1];
  int64_t none;
  int64_t wide;
  int64_t behind;

  int64_t* counter(int64_t offset) {
    return offset == 0                                   ? &none
           : offset > 0 && offset <= LARGEST_INDENT_STEP ? &count[offset]
           : offset > 0                                  ? &wide
                                                         : &behind;
  }
  // Returns the counter it added to.
  int64_t* add(int64_t offset) {
    int64_t* added = counter(offset);
    ++*added;
    return added;
  }
  // Up to `lines` of those counted at `offset` taken back; returns how many.
  int64_t take(int64_t offset, int64_t lines) {
    int64_t* from = counter(offset);
    int64_t taken = *from < lines ? *from : lines;
    *from -= taken;
    return taken;
  }
  // `lines` of those counted at `offset` counted at `moved_to` instead.
  void move(int64_t offset, int64_t lines, int64_t moved_to) {
    *counter(moved_to) += take(offset, lines);
  }
  int64_t other() const { return wide + behind; }
  int64_t some() const {
    int64_t total = 0;
    for (size_t i = 1; i <= STYLE_WIDEST; ++i) total += count[i];
    return total;
  }
  // The offset seen most often, 0 for none.
  int64_t most_seen() const {
    size_t best = 0;
    for (size_t i = 1; i <= STYLE_WIDEST; ++i) {
      if (count[i] > (best == 0 ? 0 : count[best])) best = i;
    }
    return static_cast<int64_t>(best);
  }
  int64_t runner_up(int64_t best) const {
    int64_t second = 0;
    for (size_t i = 1; i <= STYLE_WIDEST; ++i) {
      if (static_cast<int64_t>(i) != best && count[i] > second) second = count[i];
    }
    return second;
  }
};

// The counts of the aspects, each against the lines it is measured from.
struct StyleTally {
  StyleOffsets step;               // a block's statements from its opener
  StyleOffsets members;            // a class's members from its CLASS line
  StyleOffsets body;               // a routine's top-level statements from its first line
  StyleOffsets first_body;         // of them, each routine's first (a statement, not a declaration)
  StyleOffsets declaration;        // its LOCAL ... lines
  StyleOffsets first_declaration;  // of them, each routine's first
  StyleOffsets returns;            // its closing RETURN
  StyleOffsets branches;           // CASE from DO CASE
  StyleOffsets closer;             // "}" from its code block's first line
  StyleOffsets section;            // EXPORTED: ... from CLASS
  StyleOffsets class_end;          // ENDCLASS from CLASS
  StyleOffsets else_from_if;       // ELSE and ELSEIF from IF
  StyleOffsets for_body;           // FOR's statements from FOR (among the step's too)
  StyleOffsets branch_body;        // a CASE's statements from CASE (among the step's too)
  // A block's statements indented from its opener, by where the routine's
  // outermost block around them stands: in from the routine's first line,
  // or at its column (as in flat bodies).
  int64_t nested_in_indented;
  int64_t nested_in_flat;
  // Comment lines inside indented code: at column 0 (there or under a
  // routine's first line), where the statement after them stands in from
  // 0 too (a comment flattened with the code after it is unindented code,
  // not a way of placing comments), and at the code's column. Those at 0
  // wait for the statement after them.
  int64_t comments_at_zero;
  int64_t comments_at_code;
  int64_t comments_waiting;
  int64_t directives_at_zero;      // at 0 inside indented code
  int64_t directives_at_code;      // at the column of the code before them
  StyleOffsets directives_nested;  // columns for each #if open around them
  // The first statement after a #if, from the #if's column: inside a
  // routine (a #if written in from column 0), and outside routines.
  StyleOffsets if_inside;
  StyleOffsets if_outside;
  // Of each DO CASE or SWITCH open (within BRANCH_DEPTH), the CASE lines
  // counted since their column last changed (StyleColumns::branch_groups).
  int64_t last_branches[BRANCH_DEPTH];
  int64_t first_branches[BRANCH_DEPTH];  // and those before it first changed
};

// Where the maintainers' lines stood, for the lines measured from them.
struct StyleColumns {
  int64_t opener[HARBOUR_BLOCK_DEPTH];  // the line that opened each block
  int64_t branch[HARBOUR_BLOCK_DEPTH];  // the last CASE line of each DO CASE or SWITCH
  // The columns its CASE lines have stood at, in turn: one for the first,
  // and one for each change from the column of the CASE before; 0 before
  // its first.
  int64_t branch_groups[BRANCH_DEPTH];
  int64_t first_branch[BRANCH_DEPTH];  // the column of its first CASE line
  bool if_branched[HARBOUR_BLOCK_DEPTH];  // of each IF, whether an ELSE or ELSEIF was seen
  int64_t routine;                     // the current routine's first line
  bool routine_unstarted;              // no statement of its body seen yet
  bool declarations_unseen;            // nor a declaration
  size_t routine_depth;                // the blocks open around it (namespaces)
  int64_t code;                        // the last statement's, inside a routine
  // The last #if line, while no statement has followed it: its column, the
  // blocks open at it, and where it stands (an IfPlace).
  int64_t if_column;
  size_t if_depth;
  int if_place;
};

// A reading under way, line by line beside the rules: the counts so far,
// the columns they are measured from, and how much of the text was seen.
// Plain data; start_style_reading zeroes it.
struct StyleReading {
  StyleColumns columns;
  StyleTally in_spaces;  // over the lines without a tab in their blanks
  StyleTally in_tabs;    // over those whose blanks do not start with a space
  // Of those, the statements at column 0 inside a routine's blocks, which a
  // file in tabs is read without (unindented code, not a style).
  StyleTally flat_in_tabs;
  // Of both, the lines at column 0, which are indented neither way: in a
  // file in tabs its lines in spaces are read without them.
  StyleTally unindented;
  // In tabs at a step short of a tab (see decided_style), also the lines
  // short of a tab, led by spaces alone: counted once a line of tabs then
  // spaces has shown, so that a file in spaces pays nothing for them.
  StyleTally short_of_tab;
  // The tab-led and space-led lines that show no code's place: carried
  // lines (TEXT blocks, continued lines) and lines of blanks alone.
  BlankTally other_blanks;
  BlankTally blanks;    // the file's tab-led and space-led lines
  int64_t jumbled;      // space-led lines with a tab in their blanks
  int64_t wide_spaces;  // space-led lines whose blanks reach a tab's width
  int64_t tabs_spaced;  // tab-led lines with spaces after their tabs
  int64_t tab_width;    // columns a tab counts
  int64_t column;       // the current line's
  size_t depth;         // the blocks open once the current line started
  bool placed;          // the current line is a statement's first
  uint64_t bytes;       // of the lines counted, their line ends included
  bool sample_read;     // the sample is full: no more lines are counted
  // The command blocks the file shows (command_blocks.h); last, since
  // start_style_reading zeroes what is before it and leaves it to
  // start_command_reading.
  CommandReading commands;
};

// A reading that counts a tab as `tab_width` columns.
void start_style_reading(StyleReading& reading, int64_t tab_width);

// After start_harbour_line on the line `text` (`length` bytes, its line end
// left out, starting with `blanks` spaces and tabs): counts it.
// `whole_length` is the line with its line end; `whole` is false for the
// first piece of a line longer than the reader's buffer. Lines past the
// sample are not counted.
void note_line_start(StyleReading& reading, const HarbourState& state, const HarbourLine& line,
                     const char* text, size_t length, size_t blanks, size_t whole_length,
                     bool whole);

// After end_harbour_line: the blocks the line opened are measured from it.
void note_line_end(StyleReading& reading, const HarbourState& state);

// The style the reading shows; with `doubts`, a 1 there in the field of
// each aspect that it decided, or left unset, on little evidence: its lines
// split between two ways, or a single line (the step: indented lines that
// show no step).
HouseStyle decided_style(const StyleReading& reading, HouseStyle* doubts = nullptr);

// What read_house_style works in: the rules' state of its own and the
// counts, a few dozen KiB, the caller's (once for a whole run, outside the
// stack). Each reading starts both afresh.
struct StyleReader {
  HarbourState state;
  StyleReading reading;
};

// The whole reading of a text, in `reader`.
// The rules open the command blocks of `commands` (nullptr: none), those
// the text is formatted with, so that it is read as a reading beside its
// formatting reads it; `doubts` as decided_style's.
HouseStyle read_house_style(StyleReader& reader, const char* text, size_t length, int64_t tab_width,
                            const CommandBlocks* commands = nullptr, HouseStyle* doubts = nullptr);

}  // namespace marqueth
