/*
 * Builds command files line by line from weighted random rolls, and single lines of any length
 * from filler words. One seeded engine makes the choices, a stack of open blocks decides what may
 * come next and how far it is indented, and an output buffer counts the bytes on their way to the
 * caller's sink. Ordinary steps stop a fixed reserve short of the requested size; then the open
 * blocks are closed and padding fills the rest. That order matters, because the padding is
 * computed from the bytes counted so far. The last chunk leaves only when the buffer is destroyed.
 */
#include "command_text.h"

#include <random>
#include <vector>

namespace marqueth_bench {

namespace {

constexpr size_t CHUNK_SIZE = 1 << 20;
// Tested before a block is opened inside another: at depth 6 a seventh may open, at depth 7 none.
constexpr size_t MAX_DEPTH = 7;
// Bytes held back while lines are made at random: enough for the largest
// step (a TEXT block of long lines), the closers of MAX_DEPTH open blocks
// with their indentation, and the padding that makes the size exact.
constexpr uint64_t CLOSING_RESERVE = 8192;
// The padding is cut into comment lines of this length.
constexpr uint64_t PADDING_LINE_LENGTH = 64;

// These have no capitals, so cased would leave them alone. pick divides by the length of a list,
// so adding, removing or reordering entries in a list changes the text a given seed yields.
const char* const IDENTIFIERS[] = {
    "m_total", "m_count", "custno", "amount", "status", "qty",   "price", "lname",
    "fname",   "city",    "zip",    "mdate",  "choice", "i",     "cnt",   "nrec",
    "mkey",    "balance", "rating", "answer", "page",   "m_row", "m_col", "mtax",
};

const char* const EXPRESSIONS[] = {
    "0",
    "1",
    "m_total + amount",
    "cnt + 1",
    "\"\"",
    "SPACE(20)",
    "DATE()",
    "UPPER(TRIM(lname))",
    "price * qty",
    "RECNO()",
    ".F.",
    ".T.",
    "VAL(zip)",
    "SUBSTR(city, 1, 10)",
    "balance - amount",
    "ROUND(m_total / 12, 2)",
    "\"N\"",
    "m_row + 2",
    "IIF(qty > 0, price, 0)",
};

const char* const CONDITIONS[] = {
    "x > 1",
    ".NOT. EOF()",
    "status = \"O\"",
    "amount >= 100 .AND. qty < 5",
    "UPPER(choice) $ \"YN\"",
    "cnt <= 10",
    "DELETED()",
    "mdate < DATE()",
    "LEN(TRIM(lname)) > 0",
    "balance <> 0 .OR. rating = \"A\"",
    "i < nrec",
    ".NOT. FOUND()",
    "answer",
    "m_row > 20",
};

// None of these opens or closes a block. blocks_ learns of blocks only from open_block, so an
// entry such as ENDIF would make the nesting in the text differ from the one tracked here.
const char* const COMMANDS[] = {
    "SKIP",
    "GO TOP",
    "APPEND BLANK",
    "READ",
    "CLEAR",
    "SET TALK OFF",
    "SET ECHO OFF",
    "SELECT 2",
    "USE orders INDEX ordno",
    "SEEK mkey",
    "REPLACE rating WITH \"A\"",
    "REPLACE balance WITH balance - amount, status WITH \"C\"",
    "DO print_line WITH m_count",
    "? \"Total:\", m_total",
    "?? \" \"",
    "ACCEPT \"Name: \" TO lname",
    "WAIT",
    "ERASE",
    "DISPLAY lname, city",
    "LOOP",
    "RETURN",
    "CLOSE DATABASES",
    "SET COLOR TO W/B",
    "PACK",
    "COUNT FOR status = \"O\" TO cnt",
    "SUM amount TO m_total FOR .NOT. DELETED()",
    "LOCATE FOR custno = mkey",
    "INPUT \"Quantity: \" TO qty",
};

// screen_line puts these between double quotes, so an entry must not contain one.
const char* const LABELS[] = {
    "Customer no.:", "Name:", "City:", "Amount:", "Orders posted:", "Press any key",
    "Total",         "Y/N?",  "Date:", "Balance", "*** ERROR ***",  "Page",
};

const char* const PICTURES[] = {"999.99", "@!", "99/99/99", "XXXXXXXXXX", "9999", "Y"};

const char* const PHRASES[] = {
    "post the day's orders", "print a summary",        "closed orders are skipped",
    "next record",           "check the balance",      "ask the user again",
    "totals for the month",  "clear the screen first", "one line per customer",
    "rating A is over 1000", "keep the old value",     "end of the loop",
    "set up the work areas", "see the manual",         "TODO: round the tax",
};

const char* const TEXT_LINES[] = {
    "Posting today's orders ...",
    "Press any key to continue",
    "  Name: ____________  City: ____________",
    "=======================================",
    "      M A I N   M E N U",
    "   1. Enter orders      2. Print report",
    "Choose a number, or 0 to leave.",
    "",
};

const char* const FILLER_WORDS[] = {"order", "total", "customer", "record", "the", "amount",
                                    "a",     "of",    "date",     "and",    "for", "report"};

// A deterministic source of choices: std::mt19937_64 is fixed by the standard,
// and the reduction to a range is done here rather than by a distribution,
// whose results differ between standard libraries.
class Random {
 public:
  explicit Random(uint64_t seed) : engine_(seed) {}
  // The count is a divisor and must be at least 1; the result lies in 0 to count - 1.
  uint64_t below(uint64_t count) { return engine_() % count; }
  bool chance(uint64_t percent) { return below(100) < percent; }
  // Both ends are included: between(1, 6) is 1 + below(6), so 1 to 6.
  int between(int low, int high) { return low + static_cast<int>(below(high - low + 1)); }
  template <size_t N>
  const char* pick(const char* const (&words)[N]) {
    return words[below(N)];
  }

 private:
  std::mt19937_64 engine_;
};

// Collects text and hands it to the sink in large chunks.
class ChunkedOutput {
 public:
  // Before a put the buffer holds less than CHUNK_SIZE, and no caller here adds more than
  // CHUNK_SIZE at once, so this capacity is enough without growing.
  explicit ChunkedOutput(const TextSink& sink) : sink_(sink) { buffer_.reserve(CHUNK_SIZE * 2); }
  // Hands over the remainder that never reached CHUNK_SIZE; without it the end of the text would
  // be lost.
  ~ChunkedOutput() { flush(); }
  void put(const std::string& text) {
    buffer_ += text;
    // Includes bytes still in the buffer, so written() is the length of the text so far, not what
    // the sink has received.
    written_ += text.size();
    if (buffer_.size() >= CHUNK_SIZE) flush();
  }
  uint64_t written() const { return written_; }
  void flush() {
    if (!buffer_.empty()) sink_(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

 private:
  // A reference, not a copy: the caller's sink must live until the destructor has flushed.
  const TextSink& sink_;
  std::string buffer_;
  uint64_t written_ = 0;
};

// Words from FILLER_WORDS, cut to exactly `length` characters.
std::string filler(Random& random, uint64_t length) {
  std::string text;
  while (text.size() < length) {
    if (!text.empty()) text += ' ';
    text += random.pick(FILLER_WORDS);
  }
  // The loop may overshoot and this cuts the last word: for length 3 a first pick of "order"
  // becomes "ord". Length 0 skips the loop and gives an empty string.
  text.resize(length);
  return text;
}

enum BlockKind { BLOCK_IF, BLOCK_WHILE, BLOCK_CASE };

// open_block fills this by position, so the order of the members matters.
struct OpenBlock {
  BlockKind kind;
  int statements_left;  // before the block, or its current branch, moves on
  bool else_written;
  int branches_left;  // DO CASE: CASE lines still to come
  bool otherwise_written;
};

// The ways a programmer indents; a file drifts from one to another.
enum IndentStyle { INDENT_NONE, INDENT_THREE_SPACES, INDENT_TABS, INDENT_SLOPPY, INDENT_MIXED };

class CommandTextWriter {
 public:
  CommandTextWriter(uint64_t size, uint64_t seed, const TextSink& sink)
      : size_(size), random_(seed), output_(sink) {}

  // At a size of 8192 or less no step runs and the text is padding alone. The test adds the
  // reserve to written() because subtracting it from a small unsigned size_ would wrap around.
  void write() {
    while (output_.written() + CLOSING_RESERVE < size_) step();
    while (!blocks_.empty()) close_top();
    pad();
  }

 private:
  size_t depth() const { return blocks_.size(); }

  void step() {
    // About one step in fifty draws the style again, so a block may be closed with other
    // indentation than it was opened with. The bound 5 must match the number of INDENT_ values.
    if (random_.chance(2)) style_ = static_cast<IndentStyle>(random_.below(5));
    if (blocks_.empty()) {
      top_level_step();
      return;
    }
    OpenBlock& top = blocks_.back();
    if (top.statements_left > 0) {
      // Counted before the call, because inner_step may push a block and reallocate blocks_, which
      // would leave top dangling. A whole nested block uses up one statement of its parent.
      --top.statements_left;
      inner_step();
    } else {
      move_on();
    }
  }

  void top_level_step() {
    uint64_t roll = random_.below(100);
    // The bounds are cumulative: 6 percent comment blocks, 4 blank lines, 35 blocks and 55
    // statements.
    if (roll < 6) {
      comment_block();
    } else if (roll < 10) {
      blank_line();
    } else if (roll < 45) {
      open_block();
    } else {
      line(0, statement());
    }
  }

  void inner_step() {
    uint64_t roll = random_.below(100);
    // At MAX_DEPTH a roll below 14 falls to the next test, so TEXT blocks then take 16 percent of
    // the rolls instead of 2.
    if (roll < 14 && depth() < MAX_DEPTH) {
      open_block();
    } else if (roll < 16) {
      text_block();
    } else if (roll < 21) {
      line(depth(), comment());
    } else if (roll < 25) {
      blank_line();
    } else {
      line(depth(), statement());
    }
  }

  // The block on top has had its statements: its next part, or its closer.
  void move_on() {
    OpenBlock& top = blocks_.back();
    // ELSE, CASE and OTHERWISE stand at the level of the line that opened the block, one less than
    // the statements they govern.
    size_t outside = depth() - 1;
    switch (top.kind) {
      case BLOCK_IF:
        if (!top.else_written && random_.chance(35)) {
          top.else_written = true;
          top.statements_left = random_.between(1, 8);
          line(outside, with_comment(cased("ELSE")));
          return;
        }
        break;
      case BLOCK_WHILE:
        break;
      case BLOCK_CASE:
        // With branches_left at 2, the next two visits each write a CASE; a later one rolls for
        // OTHERWISE, and if that fails or has been written already, the block closes.
        if (top.branches_left > 0) {
          --top.branches_left;
          top.statements_left = random_.between(1, 6);
          line(outside, cased("CASE ") + random_.pick(CONDITIONS));
          return;
        }
        if (!top.otherwise_written && random_.chance(50)) {
          top.otherwise_written = true;
          top.statements_left = random_.between(1, 4);
          line(outside, cased("OTHERWISE"));
          return;
        }
        break;
    }
    close_top();
  }

  // Writes the opening lines while depth() is still the outer level and pushes the block last;
  // later calls of step then fill it.
  void open_block() {
    uint64_t roll = random_.below(100);
    size_t outside = depth();
    OpenBlock block{BLOCK_IF, random_.between(1, 10), false, 0, false};
    if (roll < 50) {
      line(outside, cased("IF ") + random_.pick(CONDITIONS));
    } else if (roll < 75) {
      block.kind = BLOCK_WHILE;
      const char* head = random_.chance(10) ? "DO  WHILE " : "DO WHILE ";
      line(outside, cased(head) + random_.pick(CONDITIONS));
    } else {
      // A DO CASE raises the level only at its first CASE, so one always follows.
      block.kind = BLOCK_CASE;
      // Leaves out the first CASE, written just below, so 0 to 4 here means 1 to 5 branches in
      // all.
      block.branches_left = random_.between(0, 4);
      block.statements_left = random_.between(1, 6);
      line(outside, cased("DO CASE"));
      line(outside, cased("CASE ") + random_.pick(CONDITIONS));
    }
    blocks_.push_back(block);
  }

  void close_top() {
    BlockKind kind = blocks_.back().kind;
    // Popping first makes depth() the level of the opening line, where the closer belongs.
    blocks_.pop_back();
    const char* closer = kind == BLOCK_IF ? "ENDIF" : kind == BLOCK_WHILE ? "ENDDO" : "ENDCASE";
    line(depth(), with_comment(cased(closer)));
  }

  void text_block() {
    line(depth(), cased("TEXT"));
    int count = random_.between(1, 6);
    for (int i = 0; i < count; ++i) {
      // The body ignores block level and style: each line gets 0 to 11 blanks of its own, and only
      // TEXT and ENDTEXT are indented by level.
      std::string blanks(random_.below(12), ' ');
      line_raw(blanks + random_.pick(TEXT_LINES));
    }
    line(depth(), cased("ENDTEXT"));
  }

  void comment_block() {
    bool banner = random_.chance(50);
    if (banner) line_raw(std::string(static_cast<size_t>(random_.between(20, 60)), '*'));
    line(0, std::string("* ") + random_.pick(PHRASES));
    if (banner) line_raw("*");
  }

  std::string comment() {
    uint64_t roll = random_.below(10);
    if (roll < 5) return std::string("* ") + random_.pick(PHRASES);
    if (roll < 8) return std::string("&& ") + random_.pick(PHRASES);
    return cased("NOTE ") + random_.pick(PHRASES);
  }

  void blank_line() {
    static const char* const BLANKS[] = {"", "", "", "   ", "\t", " \t "};
    line_raw(random_.pick(BLANKS));
  }

  std::string statement() {
    uint64_t roll = random_.below(1000);
    // Rolls run from 0 to 999 here, so a long line comes about once in a thousand statements.
    if (roll < 1) return long_say();
    if (roll < 300) {
      const char* equals = random_.chance(80) ? " = " : "=";
      return std::string(random_.pick(IDENTIFIERS)) + equals + random_.pick(EXPRESSIONS);
    }
    if (roll < 400) {
      // STORE and TO roll for their case separately, so a line may read "store 0 TO qty"; the
      // expression keeps its own capitals.
      std::string store = cased("STORE ") + random_.pick(EXPRESSIONS) + cased(" TO ");
      store += random_.pick(IDENTIFIERS);
      if (random_.chance(30)) store += std::string(", ") + random_.pick(IDENTIFIERS);
      return store;
    }
    if (roll < 650) return screen_line();
    return with_comment(cased(random_.pick(COMMANDS)));
  }

  std::string screen_line() {
    std::string at = "@ " + std::to_string(random_.between(0, 24)) + "," +
                     std::to_string(random_.between(0, 79));
    uint64_t roll = random_.below(3);
    // Roll 0 gives SAY alone, 1 gives GET alone and 2 gives both, so the line always has at least
    // one of them.
    if (roll != 1) at += cased(" SAY ") + "\"" + random_.pick(LABELS) + "\"";
    if (roll != 0) {
      at += cased(" GET ") + random_.pick(IDENTIFIERS);
      if (random_.chance(40)) at += cased(" PICTURE ") + "\"" + random_.pick(PICTURES) + "\"";
    }
    return at;
  }

  // A screen line longer than one 254-byte line buffer.
  std::string long_say() {
    return "@ 24,0 " + cased("SAY ") + "\"" + filler(random_, random_.between(260, 400)) + "\"";
  }

  std::string with_comment(const std::string& text) {
    if (!random_.chance(8)) return text;
    return text + "  && " + random_.pick(PHRASES);
  }

  // Runs of two or more capitals outside quotes are the words the letter
  // case applies to: keywords and function names, not labels or names.
  std::string cased(const std::string& text) {
    uint64_t roll = random_.below(100);
    if (roll < 65) return text;
    // Rolls 65 to 89 lower the whole run, 90 to 99 keep its first letter: ENDIF becomes endif or
    // Endif.
    bool capitalise = roll >= 90;
    std::string result = text;
    bool in_quotes = false;
    size_t run_start = 0;
    // Goes one step past the end, where c is a blank, so that a run reaching the end of the text
    // is converted too: in "ENDIF" it is closed at i = 5.
    for (size_t i = 0; i <= result.size(); ++i) {
      char c = i < result.size() ? result[i] : ' ';
      bool capital = !in_quotes && c >= 'A' && c <= 'Z';
      if (!capital) {
        size_t run_length = i - run_start;
        // A run of one letter stays as it is, which keeps the W and B of "SET COLOR TO W/B".
        for (size_t j = run_start + (capitalise ? 1 : 0); run_length >= 2 && j < i; ++j) {
          result[j] = static_cast<char>(result[j] - 'A' + 'a');
        }
        run_start = i + 1;
      }
      if (c == '"') in_quotes = !in_quotes;
    }
    return result;
  }

  std::string indentation(size_t level) {
    switch (style_) {
      case INDENT_NONE:
        return "";
      case INDENT_THREE_SPACES:
        return std::string(level * 3, ' ');
      case INDENT_TABS:
        return std::string(level, '\t');
      case INDENT_SLOPPY:
        return std::string(level * 2 + random_.below(3), ' ');
      case INDENT_MIXED:
        break;
    }
    // Level 3 gives two tabs and four spaces. Level 0 is handled apart because level - 1 would
    // wrap around.
    return level == 0 ? std::string() : std::string(level - 1, '\t') + "    ";
  }

  void line(size_t level, const std::string& text) { line_raw(indentation(level) + text); }

  void line_raw(const std::string& text) {
    std::string full = text;
    // A tab would join a block keyword standing alone on its line with
    // what follows it into one word: trailing tabs only after a space.
    if (random_.chance(3)) full += random_.chance(50) ? " " : " \t";
    full += "\r\n";
    output_.put(full);
  }

  // Comment lines that bring the text to exactly `size_` bytes.
  void pad() {
    // Relies on CLOSING_RESERVE: had more than size_ bytes been written, this unsigned difference
    // would wrap to a huge number.
    uint64_t rest = size_ - output_.written();
    while (rest > 0) {
      uint64_t length = rest;
      // A rest of 200 becomes lines of 64, 64 and 72 bytes. Since the last 128 or fewer form one
      // line, a length of 1 or 2 occurs only if that was the whole rest.
      if (rest > PADDING_LINE_LENGTH * 2) length = PADDING_LINE_LENGTH;
      if (length == 1) {
        output_.put("*");  // too short for a line end
      } else {
        // The length includes the asterisk and CR LF, hence the 3; a length of 2 is a bare CR LF.
        std::string text = length >= 3 ? "*" + filler(random_, length - 3) : std::string();
        output_.put(text + "\r\n");
      }
      rest -= length;
    }
  }

  uint64_t size_;
  Random random_;
  ChunkedOutput output_;
  std::vector<OpenBlock> blocks_;
  IndentStyle style_ = INDENT_THREE_SPACES;
};

}  // namespace

void generate_command_text(uint64_t size, uint64_t seed, const TextSink& sink) {
  CommandTextWriter writer(size, seed, sink);
  writer.write();
}

void generate_long_line(uint64_t size, uint64_t seed, const TextSink& sink) {
  Random random(seed);
  ChunkedOutput output(sink);
  uint64_t body = size >= 2 ? size - 2 : size;
  std::string start = "STORE ";
  // The prefix counts towards the size: for a size of 5 the body is 3 bytes and the line starts
  // with "STO".
  if (body < start.size()) start.resize(body);
  output.put(start);
  while (output.written() < body) {
    uint64_t left = body - output.written();
    // filler returns its result as one string, so working in pieces keeps memory use bounded for a
    // huge line.
    uint64_t length = left < CHUNK_SIZE ? left : CHUNK_SIZE;
    output.put(filler(random, length));
  }
  if (size >= 2) output.put("\r\n");
}

// The last append happens when the writer is destroyed inside generate_command_text, so text is
// complete once that call returns.
std::string make_command_text(uint64_t size, uint64_t seed) {
  std::string text;
  text.reserve(size);
  generate_command_text(size, seed,
                        [&text](const char* data, size_t length) { text.append(data, length); });
  return text;
}

std::string make_long_line(uint64_t size, uint64_t seed) {
  std::string text;
  text.reserve(size);
  generate_long_line(size, seed,
                     [&text](const char* data, size_t length) { text.append(data, length); });
  return text;
}

}  // namespace marqueth_bench
