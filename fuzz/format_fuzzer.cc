// libFuzzer target for the whole per-line formatter. It drives the line
// loop the way the program's own run does: a LineReader on a memory file
// holding the input, format_line for every line read, TextWriters for the
// output file and the screen writing into memory files. The first input
// byte picks the switches; the rest is the command file, formatted in the
// dBase dialect and then in the harbour dialect.
//
// Nothing is recomputed; the target checks what must hold for every input:
//   - the text survives: the output with the blanks at each line start and
//     its carriage returns removed is the input with the blanks at each line
//     start, its carriage returns and zero bytes removed, cut at the first
//     Ctrl-Z (ASCII letter case folded under -C/-c, blank lines left aside
//     under -b/+B);
//   - the output is stable: formatting it again without switches gives the
//     same bytes (not under +B, whose inserted blank lines get indented);
//   - output_line_count is the number of lines in the output, a last input
//     line without a line feed counted as one even where nothing of it shows;
//   - in screen mode without line numbers the screen shows exactly the bytes
//     of the file;
//   - with a small reader's buffer (the first byte's top bits), long lines
//     come in pieces and the output is the same as with whole lines.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "format/dbase/format_line.h"
#include "format/formatter_state.h"
#include "format/harbour/harbour_line.h"
#include "format/run_options.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace {

using namespace marqueth;

constexpr char CTRL_Z = 26;

// The fixed buffers of a run, outside the stack as in the program.
LineReader reader;
SourceLine line;
LongLine long_line;
HarbourState harbour_state;
TextWriter output;
TextWriter screen;

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "format_fuzzer: invariant broken: %s\n", what);
  std::abort();
}

int make_memory_file(const char* name) {
  int fd = memfd_create(name, MFD_CLOEXEC);
  check(fd >= 0, "memfd_create failed");
  return fd;
}

void reset_file(int fd) {
  check(ftruncate(fd, 0) == 0, "ftruncate failed");
  check(lseek(fd, 0, SEEK_SET) == 0, "lseek failed");
}

void fill_file(int fd, const std::string& content) {
  reset_file(fd);
  for (size_t done = 0; done < content.size();) {
    ssize_t written = write(fd, content.data() + done, content.size() - done);
    check(written > 0, "write to memory file failed");
    done += static_cast<size_t>(written);
  }
  check(lseek(fd, 0, SEEK_SET) == 0, "lseek failed");
}

std::string file_content(int fd) {
  std::string content;
  check(lseek(fd, 0, SEEK_SET) == 0, "lseek failed");
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    check(got >= 0, "read from memory file failed");
    if (got == 0) return content;
    content.append(buffer, static_cast<size_t>(got));
  }
}

struct Formatted {
  std::string output;
  std::string screen;
  int64_t output_line_count;
};

struct MemoryFiles {
  int input = make_memory_file("input");
  int output = make_memory_file("output");
  int screen = make_memory_file("screen");
};

Formatted format_text(MemoryFiles& files, const std::string& text, const RunOptions& options,
                      size_t capacity = LINE_READER_BUFFER_SIZE) {
  fill_file(files.input, text);
  reset_file(files.output);
  reset_file(files.screen);
  open_reader(reader, files.input, capacity);
  open_writer(output, files.output);
  open_writer(screen, files.screen);
  FormatterState state{};
  long_line = LongLine{};
  bool harbour = options.dialect == DIALECT_HARBOUR;
  const DialectFormatter& dialect = harbour ? HARBOUR_DIALECT : DBASE_DIALECT;
  if (harbour) start_harbour_state(state, harbour_state);
  while (!failed(output.error) && read_line(reader, line)) {
    dialect.format_line(line, options, state, long_line, output, screen);
  }
  check(!failed(flush_writer(output)), "output write failed");
  check(!failed(flush_writer(screen)), "screen write failed");
  check(!failed(reader.error), "input read failed");
  return {file_content(files.output), file_content(files.screen), state.output_line_count};
}

RunOptions options_from_byte(unsigned char bits) {
  RunOptions options{};
  options.echo_to_screen = bits & 1;
  options.number_lines = (bits >> 1) & 1;
  options.to_upper = (bits >> 2) & 1;
  options.to_lower = (bits >> 3) & 1;
  options.drop_blank_lines = (bits >> 4) & 1;
  options.add_block_spacing = (bits >> 5) & 1;
  return options;
}

// The input as the formatter sees it: cut at the first Ctrl-Z, carriage
// returns and zero bytes dropped.
std::string as_read(const std::string& input) {
  std::string text;
  for (char c : input) {
    if (c == CTRL_Z) break;
    if (c != '\r' && c != 0) text += c;
  }
  return text;
}

// Splits at line feeds (each line keeps its own) and removes from the start
// of every line the bytes in `blanks`.
std::vector<std::string> trimmed_lines(const std::string& text, const std::string& blanks) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    size_t first = start;
    while (first < end && blanks.find(text[first]) != std::string::npos) ++first;
    lines.push_back(text.substr(first, end - first));
    start = end;
  }
  return lines;
}

std::string without_carriage_returns(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c != '\r') result += c;
  }
  return result;
}

std::string folded(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The lines with their text only: case folded where asked, and where blank
// lines may be dropped or inserted, blank lines and line feeds left out.
std::string comparable(const std::vector<std::string>& lines, bool fold_case,
                       bool ignore_blank_lines) {
  std::string result;
  for (const std::string& text : lines) {
    if (!ignore_blank_lines) {
      result += text;
      continue;
    }
    std::string body = text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
    if (!body.empty()) result += body + '\n';
  }
  return fold_case ? folded(result) : result;
}

size_t count_line_feeds(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

// The reader's buffer, from the first byte's two top bits: mostly small, so
// that long lines come in pieces.
size_t capacity_from_byte(unsigned char bits) {
  static const size_t CAPACITIES[] = {LINE_READER_BUFFER_SIZE, 1, 7, 64};
  return CAPACITIES[bits >> 6];
}

void check_formatting(const std::string& input, const RunOptions& options, size_t capacity) {
  static MemoryFiles files;
  Formatted formatted = format_text(files, input, options, capacity);
  const std::string read_text = as_read(input);
  const bool fold_case = options.to_upper != 0 || options.to_lower != 0;
  const bool ignore_blank_lines = options.drop_blank_lines != 0 || options.add_block_spacing != 0;

  std::vector<std::string> input_lines = trimmed_lines(read_text, " \t");
  // Lines of a TEXT block keep their own blanks, tabs included.
  std::vector<std::string> output_lines =
      trimmed_lines(without_carriage_returns(formatted.output), " \t");
  check(comparable(output_lines, fold_case, ignore_blank_lines) ==
            comparable(input_lines, fold_case, ignore_blank_lines),
        "the output's text is not the input's text");

  // Every line feed leaves as CR LF, and no other carriage return is written.
  check(formatted.output.size() ==
            without_carriage_returns(formatted.output).size() + count_line_feeds(formatted.output),
        "a carriage return that is not part of CR LF");

  // A last line without a line feed counts even where it writes nothing: it
  // may be all blanks at level 0, or a closer whose blank line ends it. A
  // last blank line is dropped under -b, unless it stands in a TEXT block,
  // which only the formatter follows: there either count is right.
  bool last_open = !read_text.empty() && read_text.back() != '\n';
  bool last_blank = last_open && options.drop_blank_lines != 0 && input_lines.back().empty();
  int64_t line_feeds = static_cast<int64_t>(count_line_feeds(formatted.output));
  int64_t expected_count = line_feeds + (last_open && !last_blank ? 1 : 0);
  check(formatted.output_line_count == expected_count ||
            (last_blank && formatted.output_line_count == line_feeds + 1),
        "output_line_count is not the number of lines written");

  if (options.echo_to_screen != 0 && options.number_lines == 0) {
    check(formatted.screen == formatted.output, "the screen does not show the file's text");
  }
  if (options.echo_to_screen == 0 && options.number_lines == 0) {
    check(formatted.screen.empty(), "screen output without -s or -l");
  }

  if (options.add_block_spacing == 0) {
    RunOptions plain{};
    plain.dialect = options.dialect;
    plain.style.routine_bodies = options.style.routine_bodies;
    Formatted again = format_text(files, formatted.output, plain);
    check(again.output == formatted.output, "formatting the output again changes it");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  RunOptions options = options_from_byte(data[0]);
  size_t capacity = capacity_from_byte(data[0]);
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  check_formatting(input, options, capacity);
  // The same file without switches gets the strictest checks, and must
  // come out the same whether its lines come whole or in pieces.
  if (data[0] != 0) check_formatting(input, RunOptions{}, capacity);
  static MemoryFiles files;
  if (capacity != LINE_READER_BUFFER_SIZE) {
    check(format_text(files, input, options, capacity).output ==
              format_text(files, input, options).output,
          "a line in pieces is formatted differently from the whole line");
  }
  // The harbour dialect on the same text and switches, its lines whole (it
  // places a line by its first piece, and real pieces are 256 KiB long).
  RunOptions harbour = options;
  harbour.dialect = DIALECT_HARBOUR;
  if ((data[0] >> 6) & 1) harbour.style.routine_bodies = BODIES_FLAT;
  check_formatting(input, harbour, LINE_READER_BUFFER_SIZE);
  if ((data[0] & 0x3f) != 0) {
    RunOptions harbour_plain{};
    harbour_plain.dialect = DIALECT_HARBOUR;
    harbour_plain.style.routine_bodies = harbour.style.routine_bodies;
    check_formatting(input, harbour_plain, LINE_READER_BUFFER_SIZE);
  }
  return 0;
}
