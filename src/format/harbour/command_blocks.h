// Command blocks: the statements of a library's own commands (defined by
// #command rules in its headers, or in the file itself) that a file's
// maintainers indent as blocks, such as DEFINE WINDOW w ... END WINDOW or
// MENU oMenu ... ENDMENU. The language knows nothing of them, so they are
// taken from where the file's own lines stand: a statement `END word` or
// `ENDword`, where the word names no block of the language, closes a
// command block where it stands at the column of an earlier plain statement
// whose first words include the word, with the statements after that one
// indented further (a line out of place between them hides no pair, nor a
// few that came to its column). A closer at no such column (a closer out
// of place, or its opener) pairs with the last opener of its word that no
// closer after it closed, as the compiler pairs them, and shows the block
// where the line after that opener stood the file's step deeper, and deeper
// than the closer. The GUI libraries also
// close a window or dialog by showing it: `ACTIVATE word ...` (DEFINE DIALOG d ... ACTIVATE
// DIALOG d, INIT WINDOW w ... ACTIVATE WINDOW w) closes a command block the same way, a pair of
// its own apart from the word's END pair. A pair is known by the opener's first word (or "@") and
// the closer's word; it is read (CommandReading) while the house style is, and kept where the
// word's closers that show it, their lines one step in, outvote those that show it flat and half of
// those that show another offset or no opener at their column, which may be lines out of place
// (CommandBlocks, part of the style). The rules then open such a block at each statement of a known
// pair's opener and close it at its closer, which otherwise stays a plain statement; where each
// branch of an IF with an ELSE ends inside the same command block, it goes on after the ENDIF.
// Command blocks are never counted, and never a block problem: a language closer ends those open
// inside its block without a word, and a command closer closes only the command blocks above the
// innermost language block. Where a word after END is none of the file's command closers but the
// innermost language block's name mistyped (END WIDTH for END WITH), the rules take it as the
// compiler does, as END (end_and_word, misspells). Nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace marqueth {

constexpr size_t COMMAND_WORD_MAX = 15;
constexpr size_t COMMAND_PAIRS_MAX = 64;

// The kinds in HarbourState::blocks from here on are command blocks: this
// value plus the index of their pair in CommandBlocks::pairs.
constexpr uint8_t COMMAND_BLOCK_BASE = 0x80;

inline bool is_command_block(uint8_t kind) { return kind >= COMMAND_BLOCK_BASE; }

// A closer's key: the word after END, upper case; or, for a closer
// `ACTIVATE word`, that word after ACTIVATED_MARK, so that the two ways a
// word's block may close are told apart.
constexpr char ACTIVATED_MARK = '+';

struct CommandPair {
  char opener[COMMAND_WORD_MAX + 1];  // the opener's first word, upper case, or "@"
  char word[COMMAND_WORD_MAX + 1];    // the closer's key
};

// The word of a closer's key, which the opener's first words include.
inline const char* closer_key_word(const char* key) {
  return key[0] == ACTIVATED_MARK ? key + 1 : key;
}

struct CommandBlocks {
  CommandPair pairs[COMMAND_PAIRS_MAX];
  size_t count;
};

inline bool same_command_blocks(const CommandBlocks& a, const CommandBlocks& b) {
  if (a.count != b.count) return false;
  for (size_t i = 0; i < a.count; ++i) {
    if (std::strcmp(a.pairs[i].opener, b.pairs[i].opener) != 0 ||
        std::strcmp(a.pairs[i].word, b.pairs[i].word) != 0) {
      return false;
    }
  }
  return true;
}

// Whether `word` (upper case) after END would close a block of the
// language: a name of one or the start of one (SEQU, I).
bool names_language_block(const char* word);

// The pair whose opener the statement at text[start] is, or -1.
int command_opener(const CommandBlocks& blocks, const char* text, size_t length, size_t start);

// Whether the statement at text[start] is `END word` or `ENDword` for a
// word of no language block, or `ACTIVATE word` and anything after; its key
// goes to `word`.
bool command_closer_word(const char* text, size_t length, size_t start,
                         char (&word)[COMMAND_WORD_MAX + 1]);

// Whether the statement at text[start] is END and one word, with nothing
// after it but a comment; the word, upper case, goes to `word`.
bool end_and_word(const char* text, size_t length, size_t start,
                  char (&word)[COMMAND_WORD_MAX + 1]);

// Whether `word` is `name` (both upper case) with one slip of the keys: a
// letter more, one less, one changed, or one moved (WIDTH, WITN, WHIT for
// WITH). A name of two letters only takes a letter changed or moved, since
// one more makes another short word (DOC, not DO).
bool misspells(const char* word, const char* name);

// Whether a pair of `blocks` closes with `word`.
bool closes_some_pair(const CommandBlocks& blocks, const char* word);

// Whether pair `index` of `blocks` closes with the key `word`.
bool pair_closes_with(const CommandBlocks& blocks, size_t index, const char* word);

// What the reading of a file gathers, line by line: for each column, the
// last statements that stood there (a closer looks for its opener at its
// own column, so that a line out of place between them hides no pair, and
// back past the few that came to that column: where the line after the
// opener stood deeper, they are out of place; where it stood at the
// opener's column, the file does not indent the block); what
// each statement's line added to the other aspects of the style, so that
// the counts of the lines under a statement that turns out to open a
// command block (which the rules measured from the block around it) are
// taken back and counted as its step instead; and for each candidate pair
// how its closers stood.
constexpr size_t COMMAND_COLUMNS_MAX = 128;
constexpr size_t COMMAND_PROVISIONAL_MAX = 8192;
constexpr size_t COMMAND_OPENER_WORDS = 4;
constexpr size_t COMMAND_CANDIDATES_MAX = 128;
constexpr size_t COMMAND_OFFSET_MAX = 16;

// How many of the last statements at a column a closer looks back over
// for its opener, past lines out of place that came to that column
// between them.
constexpr size_t COMMAND_HISTORY = 8;

// Where a statement that may open a command block stands. Its first words
// are read from its text, kept in CommandReading::text, only where a closer
// comes to its column: most statements are never an opener.
struct CommandColumnEntry {
  int64_t child_column;  // the column of the first statement after it that stands deeper; else 0
  bool plain;            // a statement that opens no block of the language
  bool closer;           // a command closer, `key` its key
  char key[COMMAND_WORD_MAX + 1];
  size_t provisional_start;  // the counts of the lines after it start here
  size_t text_start;         // its text from its first word on, in CommandReading::text
  size_t text_length;
  int64_t next_column;  // the column of the statement after it; else -1
  int64_t sequence;     // the statements read before it
};

// The closers read last, whatever their column, for pairing a closer out
// of place with its opener.
constexpr size_t COMMAND_CLOSERS_HELD = 64;

struct CommandClosed {
  int64_t sequence;  // the statements read before it
  char key[COMMAND_WORD_MAX + 1];
};

struct CommandCandidate {
  CommandPair pair;                       // an empty opener: only the closers that showed no opener
  int64_t shown[COMMAND_OFFSET_MAX + 1];  // closers whose lines between stood this far in
  int64_t unshown;                        // closers with no opener shown at their column
  int64_t flat;  // closers whose opener stood at their column with the lines between there too
  // Closers out of place, or their openers, whose opener's next line stood
  // this far in from it.
  int64_t moved[COMMAND_OFFSET_MAX + 1];
  // Of those, the closers whose opener's next line stood this far in from
  // the closer, another offset than from the opener (the opener out of
  // place): such a closer shows its block at either.
  int64_t moved_from_closer[COMMAND_OFFSET_MAX + 1];
  // Closers out of place whose opener's next line stood at its column: one
  // of the two, or the lines after the opener, moved, and which is not
  // theirs to tell.
  int64_t astray;
};

// A count a statement's line added, and the step counts of the same tally
// (by offset, up to `widest`; beyond, `other`) that it goes to where a
// statement before it opens a command block around it.
struct CommandProvisional {
  int64_t* counter;  // nullptr once taken back
  int64_t* step_by_offset;
  int64_t* step_other;
  int64_t widest;
  int64_t column;  // the line's
};

// The text of the statements read, as much as a sample of the house style
// holds (house_style_reading.h): a statement past it is taken for no plain
// one.
constexpr size_t COMMAND_TEXT_MAX = 64 * 1024;

struct CommandReading {
  // The last statements of each column that a statement stood at, a ring
  // (newest the last written); those of the others, never written, are
  // none.
  CommandColumnEntry columns[COMMAND_COLUMNS_MAX][COMMAND_HISTORY];
  uint8_t newest[COMMAND_COLUMNS_MAX];
  uint8_t held[COMMAND_COLUMNS_MAX];
  uint64_t written[COMMAND_COLUMNS_MAX / 64];
  // The columns whose statement has no deeper one after it yet, deepest first.
  uint8_t childless[COMMAND_COLUMNS_MAX];
  size_t childless_count;
  int64_t last_column;                          // the last statement's
  int64_t statements;                           // read so far
  CommandClosed closers[COMMAND_CLOSERS_HELD];  // a ring
  size_t closers_read;
  CommandProvisional provisional[COMMAND_PROVISIONAL_MAX];
  size_t provisional_count;
  CommandCandidate candidates[COMMAND_CANDIDATES_MAX];
  size_t count;
  char text[COMMAND_TEXT_MAX];
  size_t text_used;
};

// A reading of no lines yet. Nothing is zeroed but the counts: the
// columns, the counts noted and the text are as many as the counts say.
void start_command_reading(CommandReading& reading);

// A statement's first line at `column`: `plain` where it opens no block
// of the language and is no routine, class, declaration or branch. The
// counts it adds go to note_provisional after.
void read_command_line(CommandReading& reading, const char* text, size_t length, size_t start,
                       int64_t column, bool plain);

// A count the line just read added (its counter nullptr: none).
void note_provisional(CommandReading& reading, const CommandProvisional& count);

// The line just read opens a block of the language after all (a code
// block's head at its end): it is no plain statement.
void mark_command_line_opening(CommandReading& reading);

// The pairs whose closers stood at their opener's column with the lines
// between `step` columns in (any step, where `step` is 0), at least as
// many of their word's closers as showed the block flat, and half of those
// that showed it another offset in or no opener at their column: such a
// closer may stand in a file that does not indent the block, or be a line
// out of place (or its opener, or its block's first line), so that two of
// three out of place do not outvote the one that shows the block. A closer
// whose block's lines are all out of place shows nothing either way.
// A pair whose closers all stood out of place with nothing to tell goes
// with the pairs of the same opener word that their closers showed: a file
// that indents DEFINE MENU blocks indents DEFINE WINDOW blocks too.
CommandBlocks decide_command_blocks(const CommandReading& reading, int64_t step);

}  // namespace marqueth
