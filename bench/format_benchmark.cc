// Throughput of the per-line formatter: generated text is read from a memfd
// through LineReader, formatted by format_line and written through
// TextWriters to /dev/null, as the driver's line loop does. The reader-only
// and reader-plus-writer runs show what the formatting itself adds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_text.h"
#include "format/dbase/format_line.h"
#include "format/formatter_state.h"
#include "format/harbour/harbour_line.h"
#include "format/run_options.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace {

using marqueth::FormatterState;
using marqueth::LineReader;
using marqueth::RunOptions;
using marqueth::SourceLine;
using marqueth::TextWriter;

// 16 MiB. Together with SEED this determines the input, so results taken with other values are not
// comparable.
constexpr uint64_t TEXT_SIZE = 16 << 20;
constexpr uint64_t SEED = 1;

// The line loop's fixed buffers, outside the stack as in the driver.
LineReader reader;
// These objects are shared by the runs below, so the runs must follow one another; a multithreaded
// registration would have them use the same buffers at once.
TextWriter output;
TextWriter screen;
SourceLine line;
marqueth::LongLine long_line;
marqueth::HarbourState harbour_state;

struct Input {
  int fd;
  uint64_t size;
  // The number of line feeds, which is 1 for the long-line input.
  int64_t line_count;
};

// A memory file keeps the disk out of the timings. Its descriptor is left open because each pass
// reads it again.
Input make_input(const std::string& text) {
  int fd = memfd_create("marqueth-bench", MFD_CLOEXEC);
  if (fd < 0) {
    std::perror("memfd_create");
    std::exit(1);
  }
  for (size_t done = 0; done < text.size();) {
    // write may take only part of the data, so the loop continues from the bytes already stored.
    ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written <= 0) {
      std::perror("write");
      std::exit(1);
    }
    done += static_cast<size_t>(written);
  }
  int64_t line_count = std::count(text.begin(), text.end(), '\n');
  return {fd, text.size(), line_count};
}

// The text is built on the first call and shared by later runs. Callers fetch it before their
// timed loop starts, so generating it is not measured.
const Input& command_input() {
  static const Input input = make_input(marqueth_bench::make_command_text(TEXT_SIZE, SEED));
  return input;
}

const Input& long_line_input() {
  static const Input input = make_input(marqueth_bench::make_long_line(TEXT_SIZE, SEED));
  return input;
}

int null_fd() {
  static const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

void rewind_input(const Input& input) {
  // The file offset is at the end after make_input and after a full pass; without this seek the
  // reader would find nothing to read.
  if (lseek(input.fd, 0, SEEK_SET) != 0) std::perror("lseek");
  marqueth::open_reader(reader, input.fd);
}

// Call this after the timed loop, when iterations() is final. Each iteration reads the whole
// input, so the products are totals, and kIsRate turns the line total into lines per second.
void report(benchmark::State& state, const Input& input) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size));
  state.counters["lines"] = benchmark::Counter(
      static_cast<double>(state.iterations() * input.line_count), benchmark::Counter::kIsRate);
}

void format_input(benchmark::State& state, const Input& input, const RunOptions& options) {
  marqueth::open_writer(output, null_fd());
  marqueth::open_writer(screen, null_fd());
  bool harbour = options.dialect == marqueth::DIALECT_HARBOUR;
  const marqueth::DialectFormatter& dialect =
      harbour ? marqueth::HARBOUR_DIALECT : marqueth::DBASE_DIALECT;
  for (auto _ : state) {
    rewind_input(input);
    // The state starts afresh in each pass, so no count carries over from the one before, and the
    // harbour start call has to be repeated with it.
    FormatterState formatter_state{};
    if (harbour) marqueth::start_harbour_state(formatter_state, harbour_state);
    while (marqueth::read_line(reader, line)) {
      dialect.format_line(line, options, formatter_state, long_line, output, screen);
    }
    // Flushing inside the loop charges each pass with its own writes and leaves no buffered text
    // for the next.
    marqueth::flush_writer(output);
    marqueth::flush_writer(screen);
    benchmark::DoNotOptimize(formatter_state.output_line_count);
  }
  report(state, input);
}

void BM_FormatLines(benchmark::State& state, RunOptions options) {
  format_input(state, command_input(), options);
}

void BM_FormatLongLine(benchmark::State& state, RunOptions options) {
  format_input(state, long_line_input(), options);
}

// Reading alone: the floor under every run.
void BM_ReadLinesOnly(benchmark::State& state) {
  const Input& input = command_input();
  for (auto _ : state) {
    rewind_input(input);
    size_t stored = 0;
    while (marqueth::read_line(reader, line)) stored += line.length;
    // Marks the sum as used, so that the compiler cannot discard the work that led to it.
    benchmark::DoNotOptimize(stored);
  }
  report(state, input);
}

// Reading and writing each line unchanged: the formatter's share is what
// BM_FormatLines adds to this.
void BM_CopyLines(benchmark::State& state) {
  const Input& input = command_input();
  marqueth::open_writer(output, null_fd());
  for (auto _ : state) {
    rewind_input(input);
    while (marqueth::read_line(reader, line)) {
      marqueth::copy_blocks(marqueth::reserve_text(output, line.length), line.text, line.length);
      // Input without a line feed gets no line end, so the copy gains no line break that was not
      // read.
      if (line.has_line_feed) marqueth::put_line_end(output);
    }
    marqueth::flush_writer(output);
  }
  report(state, input);
}

constexpr RunOptions NO_SWITCHES{};
// The values are matched to the members of RunOptions by position, so a change of order there
// would change what these runs measure.
constexpr RunOptions UPPER_BLOCKS_DROP{0, 0, 1, 0, 1, 1, marqueth::DIALECT_DBASE, {}};  // -C +B -b
constexpr RunOptions SCREEN_NUMBERS{1, 1, 0, 0, 0, 0, marqueth::DIALECT_DBASE, {}};     // -s -l
constexpr RunOptions HARBOUR{0, 0, 0, 0, 0, 0, marqueth::DIALECT_HARBOUR, {}};  // --dialect=harbour

BENCHMARK(BM_ReadLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLines)->Unit(benchmark::kMillisecond);
// The second argument becomes part of the reported name, BM_FormatLines/no_switches, and the third
// is passed as options.
BENCHMARK_CAPTURE(BM_FormatLines, no_switches, NO_SWITCHES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormatLines, upper_blocks_drop, UPPER_BLOCKS_DROP)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormatLines, harbour_dialect, HARBOUR)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormatLines, screen_numbers, SCREEN_NUMBERS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormatLongLine, no_switches, NO_SWITCHES)->Unit(benchmark::kMillisecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main.
BENCHMARK_MAIN();
