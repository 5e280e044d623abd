#include "modes/formatted_diff.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modes/marked_lines.h"
#include "platform/memory_text.h"
#include "platform/platform.h"
#include "platform/side_job.h"
#include "run/line_map.h"
#include "scan/byte_scan.h"

namespace marqueth {

namespace {

constexpr size_t WINDOW_SIZE = 1024 * 1024;
// A window with the slack the scans and copies of byte_scan.h read past
// its bytes.
constexpr size_t WINDOW_ROOM = WINDOW_SIZE + LOAD_SLACK;
// The windows, in the order of their rooms in the diff's memory: the five
// that the two passes read the texts and the line map through, then those
// of the second pass on the sizes and the plain runs the first noted.
constexpr int PASS_WINDOWS = 5;
constexpr int SIZES_WINDOW = 5;
constexpr int PLAIN_WINDOW = 6;
constexpr int WINDOW_COUNT = 7;
// A window on a memory file of the run's own (the formatted text, the line
// map) is a part of it mapped in place of a copy, wherever the file holds
// such a part and the slack behind it; near its end the window is read.
// Larger than a copied window, since it costs no memory of its own.
constexpr size_t MAPPED_WINDOW_SIZE = 4 * 1024 * 1024;
// A window is read again from an offset when fewer bytes than this stand
// behind it, so that a line is seldom cut at the window's end.
constexpr size_t LEAST_RUN = 64 * 1024;
// What a window on a memory file still being written waits for (see
// bytes_written).
constexpr size_t GROWING_LEAST = 2 * LEAST_RUN;
constexpr uint64_t CONTEXT_LINES = 3;
// The most edits looked ahead of: lines added alike, followed by one
// unchanged like them.
constexpr size_t MOST_AHEAD = 64;
// The ring the edits worked out ahead stand in: a power of two above it.
constexpr size_t AHEAD_RING = 128;
static_assert(AHEAD_RING > MOST_AHEAD + 1 && (AHEAD_RING & (AHEAD_RING - 1)) == 0,
              "the ring holds every edit looked ahead of, and wraps by a mask");
// The most bytes handed to the writer at once.
constexpr size_t COPY_STEP = 64 * 1024;
// The fewest bytes of lines written on several threads (marked_lines.h):
// below this, the threads cost more than they gain.
constexpr uint64_t MARKED_IN_PARALLEL_LEAST = 4 * 1024 * 1024;
// The fewest lines of a plain run (see Hunks) that the first pass notes:
// below this, the second pass takes them one by one as cheaply.
constexpr uint64_t LEAST_PLAIN_LINES = 32;

// A part of a descriptor's bytes, read with read_at, or mapped.
struct Window {
  int fd;
  SystemError error;  // of a failed read: the bytes end there
  uint64_t start;     // offset of data[0]
  size_t length;      // bytes in data
  bool holds_end;     // the file ends at start + length
  bool loaded;
  const char* data;  // `buffer`, or the part mapped
  char* buffer;      // WINDOW_ROOM bytes of the window's own
  // A memory file of `size` bytes, mapped where it can be.
  bool mappable;
  uint64_t size;
  MappedPart part;
  // A memory file still being written, until this is set: the window waits
  // for its bytes, and it has no end before then.
  const std::atomic<bool>* complete;
  // The line found last, which the walk most often asks for again.
  uint64_t found_start;
  uint64_t found_end;  // 0: none
  bool found_line_feed;
};

// Maps the window's part from `offset`, where the file holds it whole with
// the slack behind it; whether it did.
bool map_part(Window& window, uint64_t offset) {
  if (!window.mappable || offset > window.size ||
      window.size - offset < MAPPED_WINDOW_SIZE + LOAD_SLACK) {
    return false;
  }
  if (failed(map_memory_part(window.fd, offset, MAPPED_WINDOW_SIZE + LOAD_SLACK, window.part))) {
    window.mappable = false;  // read from now on
    return false;
  }
  window.data = window.part.bytes;
  window.length = MAPPED_WINDOW_SIZE;
  return true;
}

// For a memory file still being written: how many of its bytes from
// `offset` the window may read (WINDOW_SIZE once it is complete, and the
// window a window like any other from then on), after waiting for more than
// LEAST_RUN of them, so that the walk goes on for a while before it asks
// again. 0 where the file could not be looked at (the error is the
// window's).
size_t bytes_written(Window& window, uint64_t offset) {
  bool complete = false;
  SystemError error = wait_for_memory_file(window.fd, offset + GROWING_LEAST, *window.complete,
                                           window.size, complete);
  if (failed(error)) {
    if (!failed(window.error)) window.error = error;
    return 0;
  }
  if (complete) {
    window.complete = nullptr;
    return WINDOW_SIZE;
  }
  uint64_t written = window.size - offset;
  return written < WINDOW_SIZE ? static_cast<size_t>(written) : WINDOW_SIZE;
}

void load(Window& window, uint64_t offset) {
  unmap_memory_part(window.part);
  window.start = offset;
  window.length = 0;
  window.loaded = true;
  window.holds_end = false;
  size_t wanted = window.complete != nullptr ? bytes_written(window, offset) : WINDOW_SIZE;
  if (map_part(window, offset)) return;
  window.data = window.buffer;
  if (wanted == 0) window.holds_end = true;
  while (window.length < wanted) {
    Transfer got = read_at(window.fd, window.buffer + window.length, wanted - window.length,
                           static_cast<int64_t>(offset + window.length));
    if (got.bytes == 0) {
      if (!failed(window.error)) window.error = got.error;
      window.holds_end = true;
      return;
    }
    window.length += got.bytes;
  }
}

// The window read again from `offset`: its bytes from there on. Out of
// line, once a window's worth of lines, so that the usual step of
// bytes_at is a few instructions wherever it is inlined.
[[gnu::noinline]] size_t reload_at(Window& window, uint64_t offset, const char*& bytes) {
  load(window, offset);
  bytes = window.data;
  return window.length;
}

// The bytes from `offset` on that the window holds, after reading it again
// there if need be: how many (0 at the end of the file), at `bytes`.
inline size_t bytes_at(Window& window, uint64_t offset, const char*& bytes) {
  uint64_t end = window.start + window.length;
  bool inside = window.loaded && offset >= window.start && offset <= end;
  if (!inside || (offset == end && !window.holds_end) ||
      (!window.holds_end && end - offset < LEAST_RUN)) {
    return reload_at(window, offset, bytes);
  }
  bytes = window.data + (offset - window.start);
  return static_cast<size_t>(end - offset);
}

// The offset past the line that starts at `start` (past its line feed, or
// the end of the file); `start` itself at the end of the file.
uint64_t find_line_end(Window& window, uint64_t start, bool& has_line_feed) {
  uint64_t at = start;
  has_line_feed = false;
  for (;;) {
    const char* bytes = nullptr;
    size_t count = bytes_at(window, at, bytes);
    if (count == 0) return at;
    const void* line_feed = std::memchr(bytes, '\n', count);
    if (line_feed != nullptr) {
      has_line_feed = true;
      return at + static_cast<uint64_t>(static_cast<const char*>(line_feed) - bytes) + 1;
    }
    at += count;
  }
}

uint64_t line_end(Window& window, uint64_t start, bool& has_line_feed) {
  if (window.found_end != 0 && window.found_start == start) {
    has_line_feed = window.found_line_feed;
    return window.found_end;
  }
  uint64_t end = find_line_end(window, start, has_line_feed);
  window.found_start = start;
  window.found_end = end;
  window.found_line_feed = has_line_feed;
  return end;
}

uint64_t line_end(Window& window, uint64_t start) {
  bool has_line_feed = false;
  return line_end(window, start, has_line_feed);
}

// Two places of one window, through a copy of the first: reading the
// second may move the window.
bool same_bytes_within(Window& window, uint64_t first_at, uint64_t second_at, uint64_t length) {
  char copy[4096];
  while (length > 0) {
    const char* bytes = nullptr;
    size_t count = bytes_at(window, first_at, bytes);
    uint64_t run = length < sizeof copy ? length : sizeof copy;
    if (run > count) run = count;
    if (run == 0) return false;
    std::memcpy(copy, bytes, static_cast<size_t>(run));
    count = bytes_at(window, second_at, bytes);
    if (count < run || std::memcmp(copy, bytes, static_cast<size_t>(run)) != 0) return false;
    first_at += run;
    second_at += run;
    length -= run;
  }
  return true;
}

bool same_bytes(Window& first, uint64_t first_at, Window& second, uint64_t second_at,
                uint64_t length) {
  if (&first == &second) return same_bytes_within(first, first_at, second_at, length);
  while (length > 0) {
    const char* first_bytes = nullptr;
    const char* second_bytes = nullptr;
    size_t first_count = bytes_at(first, first_at, first_bytes);
    size_t second_count = bytes_at(second, second_at, second_bytes);
    uint64_t run = first_count < second_count ? first_count : second_count;
    if (run > length) run = length;
    if (run == 0) return false;
    if (std::memcmp(first_bytes, second_bytes, static_cast<size_t>(run)) != 0) return false;
    first_at += run;
    second_at += run;
    length -= run;
  }
  return true;
}

// One line's fate in the diff, with the lines it takes from each text.
enum EditKind : int { EDIT_END, EDIT_SAME, EDIT_REMOVED, EDIT_ADDED };

struct Edit {
  EditKind kind;
  uint64_t source_at;  // the line of the file (SAME, REMOVED)
  uint64_t source_length;
  uint64_t formatted_at;  // the formatted line (SAME, ADDED)
  uint64_t formatted_length;
};

// The edits line by line, as the line map gives them: where they stand
// and what remains of the lines the current line of the file gave.
struct MapWalk {
  uint64_t source;
  uint64_t formatted;
  uint64_t map;
  uint64_t adds_before;  // formatted lines added before the one the line stays as
  bool same_pending;     // the line of the file stays as the next formatted line
  uint64_t adds_after;   // formatted lines added after it
  // Where the current line of the map began, in each text, and its count:
  // the edits it gave can be taken back and worked out again from there.
  uint64_t line_map;
  uint64_t line_source;
  uint64_t line_formatted;
  uint64_t line_count;
};

struct Texts {
  Window source;
  Window formatted;
  Window map;
  MapWalk walk;
  // The edits worked out ahead, [first, first + count) of a ring.
  Edit ahead[AHEAD_RING];
  size_t first;
  size_t count;
  // Added lines held back behind the unchanged lines that follow, all
  // alike, `held_length` bytes as at `held_at`.
  uint64_t held;
  uint64_t held_at;
  uint64_t held_length;
  uint64_t formatted_shown;  // the first formatted line no edit given has taken
};

// The next count of the line map; false at its end.
bool read_map(Window& map, uint64_t& at, uint64_t& count) {
  const char* bytes = nullptr;
  if (bytes_at(map, at, bytes) == 0) return false;
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  ++at;
  if (first != LINE_MAP_ESCAPE) {
    count = first;
    return true;
  }
  count = 0;
  for (int byte = 0; byte < 8; ++byte) {
    if (bytes_at(map, at, bytes) == 0) return false;
    count |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[0])) << (8 * byte);
    ++at;
  }
  return true;
}

Edit removed(Texts& texts, uint64_t end) {
  Edit edit{EDIT_REMOVED, texts.walk.source, end - texts.walk.source, 0, 0};
  texts.walk.source = end;
  return edit;
}

// The next formatted line, added; EDIT_END where the formatted text has
// no more (a last line that lost all its characters).
Edit added(Texts& texts) {
  uint64_t end = line_end(texts.formatted, texts.walk.formatted);
  Edit edit{end == texts.walk.formatted ? EDIT_END : EDIT_ADDED, 0, 0, texts.walk.formatted,
            end - texts.walk.formatted};
  texts.walk.formatted = end;
  return edit;
}

// The lines a line of the file gave: the one equal to it, if any, stays,
// and the others are added around it; without one, the line is removed.
bool place_mapped_line(Texts& texts, uint64_t count, Edit& edit) {
  MapWalk& walk = texts.walk;
  uint64_t source_end = line_end(texts.source, walk.source);
  if (source_end == walk.source) {
    walk.adds_after = count;
    return false;
  }
  uint64_t at = walk.formatted;
  for (uint64_t index = 0; index < count; ++index) {
    uint64_t end = line_end(texts.formatted, at);
    if (end == at) break;
    if (end - at == source_end - walk.source &&
        same_bytes(texts.source, walk.source, texts.formatted, at, end - at)) {
      walk.adds_before = index;
      walk.same_pending = true;
      walk.adds_after = count - 1 - index;
      return false;
    }
    at = end;
  }
  walk.adds_after = count;
  edit = removed(texts, source_end);
  return true;
}

Edit next_line_edit(Texts& texts) {
  MapWalk& walk = texts.walk;
  for (;;) {
    if (walk.adds_before > 0 || (!walk.same_pending && walk.adds_after > 0)) {
      --(walk.adds_before > 0 ? walk.adds_before : walk.adds_after);
      Edit edit = added(texts);
      if (edit.kind != EDIT_END) return edit;
      walk.adds_before = 0;
      walk.adds_after = 0;
      continue;
    }
    if (walk.same_pending) {
      walk.same_pending = false;
      uint64_t end = line_end(texts.source, walk.source);
      Edit edit{EDIT_SAME, walk.source, end - walk.source, walk.formatted, end - walk.source};
      walk.source = end;
      walk.formatted += edit.formatted_length;
      return edit;
    }
    uint64_t count = 0;
    uint64_t line_map = walk.map;
    if (!read_map(texts.map, walk.map, count)) {
      // After the last line of the map: the rest of the file (behind its
      // Ctrl-Z) is removed.
      uint64_t end = line_end(texts.source, walk.source);
      if (end != walk.source) return removed(texts, end);
      return added(texts);
    }
    walk.line_map = line_map;
    walk.line_source = walk.source;
    walk.line_formatted = walk.formatted;
    walk.line_count = count;
    Edit edit{};
    if (place_mapped_line(texts, count, edit)) return edit;
  }
}

// The edit `index` places ahead of the next one.
const Edit& ahead(Texts& texts, size_t index) {
  while (texts.count <= index) {
    texts.ahead[(texts.first + texts.count) & (AHEAD_RING - 1)] = next_line_edit(texts);
    ++texts.count;
  }
  return texts.ahead[(texts.first + index) & (AHEAD_RING - 1)];
}

void drop_ahead(Texts& texts, size_t count) {
  texts.first = (texts.first + count) & (AHEAD_RING - 1);
  texts.count -= count;
}

bool alike(Texts& texts, const Edit& removed_line, const Edit& added_line) {
  return removed_line.source_length == added_line.formatted_length &&
         same_bytes(texts.source, removed_line.source_at, texts.formatted, added_line.formatted_at,
                    removed_line.source_length);
}

bool same_as(Texts& texts, const Edit& same, uint64_t formatted_at, uint64_t length) {
  return same.source_length == length &&
         same_bytes(texts.source, same.source_at, texts.formatted, formatted_at, length);
}

bool added_alike(Texts& texts, const Edit& first, const Edit& other) {
  return other.kind == EDIT_ADDED && other.formatted_length == first.formatted_length &&
         same_bytes(texts.formatted, first.formatted_at, texts.formatted, other.formatted_at,
                    first.formatted_length);
}

// An edit given: SAME and ADDED take the next formatted lines in order.
Edit shown(Texts& texts, EditKind kind, const Edit& from_source, uint64_t formatted_length) {
  Edit edit{kind, from_source.source_at, from_source.source_length, texts.formatted_shown,
            formatted_length};
  texts.formatted_shown += formatted_length;
  return edit;
}

// The edits as diff shows them. A removed line and an added one beside it
// that are alike (a blank line that -b drops beside one that +B adds) are
// one unchanged line; added lines that an unchanged line like them
// follows are shown behind it: the first line of each text that can stay
// is the one that stays.
Edit next_edit(Texts& texts) {
  if (texts.held > 0) {
    const Edit& next = ahead(texts, 0);
    if (next.kind == EDIT_SAME && same_as(texts, next, texts.held_at, texts.held_length)) {
      Edit edit = shown(texts, EDIT_SAME, next, next.source_length);
      drop_ahead(texts, 1);
      return edit;
    }
    --texts.held;
    return shown(texts, EDIT_ADDED, Edit{}, texts.held_length);
  }
  Edit first = ahead(texts, 0);
  if (first.kind == EDIT_REMOVED || first.kind == EDIT_ADDED) {
    const Edit& second = ahead(texts, 1);
    EditKind other = first.kind == EDIT_REMOVED ? EDIT_ADDED : EDIT_REMOVED;
    if (second.kind == other &&
        (first.kind == EDIT_REMOVED ? alike(texts, first, second) : alike(texts, second, first))) {
      const Edit& source_line = first.kind == EDIT_REMOVED ? first : second;
      Edit edit = shown(texts, EDIT_SAME, source_line, source_line.source_length);
      drop_ahead(texts, 2);
      return edit;
    }
  }
  if (first.kind == EDIT_ADDED) {
    size_t count = 1;
    while (count < MOST_AHEAD && added_alike(texts, first, ahead(texts, count))) ++count;
    const Edit& next = ahead(texts, count);
    if (count < MOST_AHEAD && next.kind == EDIT_SAME &&
        same_as(texts, next, first.formatted_at, first.formatted_length)) {
      texts.held = count;
      texts.held_at = first.formatted_at;
      texts.held_length = first.formatted_length;
      Edit edit = shown(texts, EDIT_SAME, next, next.source_length);
      drop_ahead(texts, count + 1);
      return edit;
    }
  }
  drop_ahead(texts, 1);
  if (first.kind == EDIT_REMOVED || first.kind == EDIT_END) return first;
  return shown(texts, first.kind, first, first.formatted_length);
}

void put_bytes(TextWriter& out, Window& window, uint64_t from, uint64_t to) {
  while (from < to) {
    const char* bytes = nullptr;
    size_t count = bytes_at(window, from, bytes);
    if (count == 0) return;
    uint64_t run = to - from < count ? to - from : count;
    if (run > COPY_STEP) run = COPY_STEP;
    std::memcpy(reserve_text(out, static_cast<size_t>(run)), bytes, static_cast<size_t>(run));
    from += run;
  }
}

// The length of the line at `bytes`, of at most `count` bytes, with its
// line feed; 0 where the bytes end before one (the window cuts it, or it
// is the last line and has none). The window's slack is read past them.
inline size_t held_line(const char* bytes, size_t count) {
  size_t line_feed = find_either(bytes, count, '\n', '\n');
  return line_feed == count ? 0 : line_feed + 1;
}

// The line feeds of bytes[0, count) of a window, found a block of 64 at a
// time and kept as a mask, so that the many short lines of one block cost
// a step each rather than a scan each. The block's loads reach into the
// window's slack; a line feed found there is past `count` and not taken.
struct LineCursor {
  const char* bytes;
  size_t count;
  size_t block;   // the offset of the block `mask` is of
  uint64_t mask;  // its line feeds
};

LineCursor line_cursor(const char* bytes, size_t count) {
  return {bytes, count, 0, count > 0 ? byte_mask64(bytes, '\n') : 0};
}

// The length of the line that starts at `from`, with its line feed; 0
// where the bytes end before one, as held_line says.
inline size_t held_line_at(LineCursor& cursor, size_t from) {
  if (from >= cursor.count) return 0;
  size_t block = from & ~size_t{63};
  if (block != cursor.block) {
    cursor.block = block;
    cursor.mask = byte_mask64(cursor.bytes + block, '\n');
  }
  uint64_t mask = cursor.mask & (~uint64_t{0} << (from & 63));
  while (mask == 0) {
    if (cursor.block + 64 >= cursor.count) return 0;
    cursor.block += 64;
    cursor.mask = byte_mask64(cursor.bytes + cursor.block, '\n');
    mask = cursor.mask;
  }
  size_t line_feed = cursor.block + static_cast<size_t>(__builtin_ctzll(mask));
  return line_feed < cursor.count ? line_feed + 1 - from : 0;
}

// The whole lines that begin at `bytes` within `length` bytes, each after
// `mark`, copied straight from the window: where they end.
const char* put_held_lines(TextWriter& out, const char* bytes, size_t length, char mark) {
  LineCursor lines = line_cursor(bytes, length);
  size_t at = 0;
  while (at < length) {
    size_t line = held_line_at(lines, at);
    if (line == 0 || line >= COPY_STEP) break;
    char* room = reserve_text(out, line + 1);
    room[0] = mark;
    copy_blocks(room + 1, bytes + at, line);
    at += line;
  }
  return bytes + at;
}

// The lines of window[from, to), each after `mark`: many on several
// threads, where they can be; otherwise those the window holds whole at
// once, then one at a time a line cut at its end, longer than a copy or
// without a line feed.
void put_lines(TextWriter& out, Window& window, uint64_t from, uint64_t to, char mark) {
  if (to - from >= MARKED_IN_PARALLEL_LEAST && from < to && !failed(out.error)) {
    SystemError read_error{};
    if (put_marked_lines(out, window.fd, from, to, mark, read_error)) {
      if (failed(read_error) && !failed(window.error)) window.error = read_error;
      return;
    }
  }
  while (from < to && !failed(out.error)) {
    const char* bytes = nullptr;
    size_t count = bytes_at(window, from, bytes);
    if (count > to - from) count = static_cast<size_t>(to - from);
    from += static_cast<uint64_t>(put_held_lines(out, bytes, count, mark) - bytes);
    if (from >= to) return;
    bool has_line_feed = false;
    uint64_t end = line_end(window, from, has_line_feed);
    if (end == from) return;
    put_char(out, mark);
    put_bytes(out, window, from, end);
    if (!has_line_feed) put_text(out, "\n\\ No newline at end of file\n");
    from = end;
  }
}

// A range as diff writes it: "start,count", only "start" for one line,
// and for no line the number of the line before it with ",0".
void put_range(TextWriter& out, char sign, uint64_t before_count, uint64_t count) {
  put_char(out, sign);
  put_number(out, static_cast<int64_t>(count == 0 ? before_count : before_count + 1), 0);
  if (count != 1) {
    put_char(out, ',');
    put_number(out, static_cast<int64_t>(count), 0);
  }
}

// A header line's text as diff writes it: the name, a tab and the time,
// local, to the nanosecond, with the zone's offset.
void put_header(TextWriter& out, const char* lead, const char* name, const timespec& time) {
  struct tm local;
  char zone[8];
  local_time(time.tv_sec, local, zone);
  char date[32];
  char fraction[24];
  strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(fraction, sizeof fraction, ".%09ld ", static_cast<long>(time.tv_nsec));
  put_text(out, lead);
  put_text(out, name);
  put_char(out, '\t');
  put_text(out, date);
  put_text(out, fraction);
  put_text(out, zone);
  put_char(out, '\n');
}

// A plain run: lines of a run of changes, one after another, that each
// gave one formatted line, changed, and were taken line against line
// (take_held_run). The second pass, finding itself among them, writes the
// rest of the file's lines at once and moves past them and their formatted
// lines, without reading the line map or comparing the lines again: the
// first pass found them all changed.
struct PlainRun {
  uint64_t source_start;  // where its lines begin in the file
  uint64_t source_end;    // where it ends, in each text
  uint64_t formatted_end;
  uint64_t from_line;  // the lines of the file before its end
};

// The hunks, made twice: a first pass only measures them (the lines each
// takes of each text, kept in a memory file), and the second writes each
// header from those sizes and its lines straight after it. The lines of the
// file and the formatted lines are taken in order, so a run of changes, an
// unchanged part and the context are each one range of each text.
struct Hunks {
  Window source;  // the texts again, for the lines written
  Window formatted;
  bool counting;      // the first pass: nothing is written
  TextWriter* body;   // the output, while writing
  TextWriter* sizes;  // while counting: each hunk's two line counts, 8 bytes each
  Window sizes_in;    // while writing: the same, read back
  uint64_t sizes_at;
  TextWriter* plain;  // while counting: the plain runs of LEAST_PLAIN_LINES or more
  Window plain_in;    // while writing: the same, read back
  uint64_t plain_at;
  uint64_t from_line;  // lines of each text before the next edit
  uint64_t to_line;
  uint64_t source_at;  // offsets of the next edit's lines
  uint64_t formatted_at;
  bool open;  // a hunk has begun
  uint64_t from_start;
  uint64_t to_start;
  bool in_changes;  // a run of changes has begun at the two offsets below
  uint64_t changes_source;
  uint64_t changes_formatted;
  // Where the lines of the run of changes that were taken line against
  // line since it took one otherwise begin, and the lines before them.
  uint64_t plain_source;
  uint64_t plain_line;
  uint64_t same_since;   // unchanged lines since the last change
  uint64_t same_source;  // where they begin
  // The starts of the last unchanged lines before a hunk, oldest first.
  uint64_t context[CONTEXT_LINES];
  uint64_t context_count;
  bool headed;
  SystemError error;
};

// One line of `length` bytes at `at`, after `mark`.
void put_line(TextWriter& out, Window& window, uint64_t at, uint64_t length, char mark) {
  if (length == 0) return;
  put_char(out, mark);
  put_bytes(out, window, at, at + length);
  const char* last = nullptr;
  if (bytes_at(window, at + length - 1, last) > 0 && *last != '\n') {
    put_text(out, "\n\\ No newline at end of file\n");
  }
}

// While counting, in a run of changes: the plain run that ends at its
// place noted, where it is long enough.
void note_plain_run(Hunks& hunks) {
  if (!hunks.counting || !hunks.in_changes ||
      hunks.from_line - hunks.plain_line < LEAST_PLAIN_LINES) {
    return;
  }
  PlainRun plain{hunks.plain_source, hunks.source_at, hunks.formatted_at, hunks.from_line};
  std::memcpy(reserve_text(*hunks.plain, sizeof plain), &plain, sizeof plain);
}

// The end of a run of changes: its added lines, after the removed ones
// written as they came.
void put_changes(Hunks& hunks) {
  if (!hunks.in_changes) return;
  note_plain_run(hunks);
  if (!hunks.counting)
    put_lines(*hunks.body, hunks.formatted, hunks.changes_formatted, hunks.formatted_at, '+');
  hunks.in_changes = false;
}

// While writing: the plain run the file's line at `source_at` is one of,
// if the first pass noted one (those it has passed are left behind).
bool plain_run_at(Hunks& hunks, uint64_t source_at, PlainRun& plain) {
  for (;;) {
    const char* bytes = nullptr;
    if (bytes_at(hunks.plain_in, hunks.plain_at, bytes) < sizeof plain) return false;
    std::memcpy(&plain, bytes, sizeof plain);
    if (plain.source_start > source_at) return false;
    hunks.plain_at += sizeof plain;
    if (plain.source_end > source_at) return true;
  }
}

// The end of a hunk: while counting, its sizes noted.
void close_hunk(Hunks& hunks, uint64_t from_end, uint64_t to_end) {
  if (hunks.counting) {
    uint64_t counts[2] = {from_end - hunks.from_start, to_end - hunks.to_start};
    std::memcpy(reserve_text(*hunks.sizes, sizeof counts), counts, sizeof counts);
  }
  hunks.open = false;
}

// The header of the hunk that begins, from the sizes the first pass noted.
void put_hunk_header(Hunks& hunks, TextWriter& out) {
  uint64_t counts[2] = {0, 0};
  const char* bytes = nullptr;
  if (bytes_at(hunks.sizes_in, hunks.sizes_at, bytes) < sizeof counts) {
    // Fewer hunks measured than found again: the sizes were not read whole.
    if (!failed(hunks.error)) hunks.error = SystemError{Operation::READ, EIO};
    return;
  }
  std::memcpy(counts, bytes, sizeof counts);
  hunks.sizes_at += sizeof counts;
  put_text(out, "@@ ");
  put_range(out, '-', hunks.from_start, counts[0]);
  put_char(out, ' ');
  put_range(out, '+', hunks.to_start, counts[1]);
  put_text(out, " @@\n");
}

void take_same(Hunks& hunks, const Edit& edit) {
  if (hunks.open) {
    put_changes(hunks);
    if (hunks.same_since == 0) hunks.same_source = hunks.source_at;
    ++hunks.same_since;
    if (hunks.same_since <= CONTEXT_LINES) {
      if (!hunks.counting)
        put_line(*hunks.body, hunks.source, hunks.source_at, edit.source_length, ' ');
    } else if (hunks.same_since == 2 * CONTEXT_LINES + 1) {
      close_hunk(hunks, hunks.from_line - hunks.same_since + 1 + CONTEXT_LINES,
                 hunks.to_line - hunks.same_since + 1 + CONTEXT_LINES);
      // The unchanged lines before this one are the next hunk's context.
      uint64_t start = hunks.same_source;
      for (uint64_t line = 1; line < hunks.same_since; ++line) {
        if (line >= hunks.same_since - (CONTEXT_LINES - 1)) {
          hunks.context[line - (hunks.same_since - (CONTEXT_LINES - 1))] = start;
        }
        start = line_end(hunks.source, start);
      }
      hunks.context_count = CONTEXT_LINES - 1;
    }
  }
  if (!hunks.open) {
    if (hunks.context_count == CONTEXT_LINES) {
      std::memmove(hunks.context, hunks.context + 1,
                   sizeof hunks.context - sizeof hunks.context[0]);
      --hunks.context_count;
    }
    hunks.context[hunks.context_count++] = hunks.source_at;
  }
  hunks.source_at += edit.source_length;
  hunks.formatted_at += edit.formatted_length;
  ++hunks.from_line;
  ++hunks.to_line;
}

void take_change(Hunks& hunks, const Edit& edit, const char* name, const timespec& from_time,
                 const timespec& to_time, TextWriter& out) {
  note_plain_run(hunks);
  if (!hunks.open) {
    if (!hunks.headed && !hunks.counting) {
      put_header(out, "--- ", name, from_time);
      put_header(out, "+++ ", name, to_time);
    }
    hunks.headed = true;
    hunks.open = true;
    hunks.from_start = hunks.from_line - hunks.context_count;
    hunks.to_start = hunks.to_line - hunks.context_count;
    if (!hunks.counting) put_hunk_header(hunks, out);
    if (hunks.context_count > 0 && !hunks.counting) {
      put_lines(*hunks.body, hunks.source, hunks.context[0], hunks.source_at, ' ');
    }
    hunks.same_since = 0;
  } else if (hunks.same_since > CONTEXT_LINES) {
    // The unchanged lines past the context join this hunk after all.
    uint64_t from = hunks.same_source;
    for (uint64_t line = 0; line < CONTEXT_LINES; ++line) from = line_end(hunks.source, from);
    if (!hunks.counting) put_lines(*hunks.body, hunks.source, from, hunks.source_at, ' ');
  }
  hunks.same_since = 0;
  if (!hunks.in_changes) {
    hunks.in_changes = true;
    hunks.changes_source = hunks.source_at;
    hunks.changes_formatted = hunks.formatted_at;
  }
  if (edit.kind == EDIT_REMOVED) {
    if (!hunks.counting)
      put_line(*hunks.body, hunks.source, hunks.source_at, edit.source_length, '-');
    hunks.source_at += edit.source_length;
    ++hunks.from_line;
  } else {
    hunks.formatted_at += edit.formatted_length;
    ++hunks.to_line;
  }
  // A plain run begins after the line taken here.
  hunks.plain_source = hunks.source_at;
  hunks.plain_line = hunks.from_line;
}

// What the header lines of the diff say.
struct DiffHeader {
  const char* name;
  const timespec& from_time;
  const timespec& to_time;
};

// A line of the file removed and the formatted line it gave added: in a
// run of changes, its removed line straight into the body (the added ones
// follow at the run's end, from the formatted text).
void take_changed_line(Hunks& hunks, const char* bytes, uint64_t length, uint64_t formatted_length,
                       const DiffHeader& header, TextWriter& out) {
  if (hunks.open && hunks.in_changes && hunks.same_since == 0 && length < COPY_STEP) {
    if (!hunks.counting) {
      char* room = reserve_text(*hunks.body, static_cast<size_t>(length) + 1);
      room[0] = '-';
      copy_blocks(room + 1, bytes, static_cast<size_t>(length));
    }
    hunks.source_at += length;
    ++hunks.from_line;
  } else {
    take_change(hunks, Edit{EDIT_REMOVED, hunks.source_at, length, 0, 0}, header.name,
                header.from_time, header.to_time, out);
  }
  hunks.formatted_at += formatted_length;
  ++hunks.to_line;
}

// Whether the walk stands at the start of a line of the map, with no edit
// worked out ahead of it: after taking back the edits of the current line
// if they are all that stand ahead (the usual case, as an added line looks
// at the next line's first edit).
bool walk_at_line_start(Texts& texts) {
  MapWalk& walk = texts.walk;
  if (texts.held > 0 || walk.adds_before > 0 || walk.same_pending) return false;
  if (texts.count == 0) return walk.adds_after == 0 && texts.formatted_shown == walk.formatted;
  const Edit& first = texts.ahead[texts.first];
  if (walk.line_count != 1 || texts.count > 2 ||
      (first.kind != EDIT_SAME && first.kind != EDIT_REMOVED) ||
      first.source_at != walk.line_source || texts.formatted_shown != walk.line_formatted) {
    return false;
  }
  walk.map = walk.line_map;
  walk.source = walk.line_source;
  walk.formatted = walk.line_formatted;
  walk.adds_after = 0;
  texts.count = 0;
  return true;
}

// The map's next two counts, read without moving: whether both are 1.
bool next_two_one_to_one(Window& map, uint64_t at) {
  const char* bytes = nullptr;
  return bytes_at(map, at, bytes) >= 2 && bytes[0] == 1 && bytes[1] == 1;
}

// Where a run of one-to-one lines stands in the windows: the map's counts
// and each text's bytes from the walk's place, and how far it has come.
struct HeldRun {
  const char* map;
  size_t map_count;
  const char* source;
  size_t source_count;
  const char* formatted;
  size_t formatted_count;
  size_t taken;  // lines taken
  size_t source_at;
  size_t formatted_at;
  size_t source_length;  // of the line at source_at; 0 where not held whole
};

// The changed lines of a run from its place on, while in a run of changes
// (each only removed, then added at the run's end): the usual case of
// take_held_run in a tight loop, its counts kept here and added to the
// hunk's at the end. Stops, taking nothing more, at the first line that is
// not one the whole file and formatted text hold, changed, short of a
// copy, whose formatted line is not the next line of the file.
void take_changed_lines(HeldRun& run, Hunks& hunks) {
  TextWriter* body = hunks.body;
  size_t taken = run.taken;
  size_t source_at = run.source_at;
  size_t formatted_at = run.formatted_at;
  size_t source_length = run.source_length;
  const char* map = run.map;
  const char* source = run.source;
  const char* formatted = run.formatted;
  bool writing = !hunks.counting;
  LineCursor source_lines = line_cursor(source, run.source_count);
  LineCursor formatted_lines = line_cursor(formatted, run.formatted_count);
  while (taken + 1 < run.map_count && map[taken] == 1 && map[taken + 1] == 1 && source_length > 0 &&
         source_length < COPY_STEP && (body == nullptr || !failed(body->error))) {
    const char* line = source + source_at;
    size_t next_length = held_line_at(source_lines, source_at + source_length);
    if (next_length == 0) break;
    const char* formatted_line = formatted + formatted_at;
    size_t formatted_length = held_line_at(formatted_lines, formatted_at);
    if (formatted_length == 0) break;
    if (source_length == formatted_length &&
        std::memcmp(line, formatted_line, source_length) == 0) {
      break;
    }
    if (next_length == formatted_length &&
        std::memcmp(line + source_length, formatted_line, formatted_length) == 0) {
      break;
    }
    if (writing) {
      char* room = reserve_text(*body, source_length + 1);
      room[0] = '-';
      copy_blocks(room + 1, line, source_length);
    }
    source_at += source_length;
    formatted_at += formatted_length;
    ++taken;
    source_length = next_length;
  }
  uint64_t lines = taken - run.taken;
  hunks.source_at += source_at - run.source_at;
  hunks.formatted_at += formatted_at - run.formatted_at;
  hunks.from_line += lines;
  hunks.to_line += lines;
  run.taken = taken;
  run.source_at = source_at;
  run.formatted_at = formatted_at;
  run.source_length = source_length;
}

// While writing, in a run of changes: where the run's line at its place is
// one of a plain run, the rest of that run taken at once, its lines of the
// file written from the walk's own window (which moves on with them), and
// whether it was. The run's pointers into the windows are stale after it.
bool take_plain_run(Texts& texts, Hunks& hunks, HeldRun& run) {
  PlainRun plain;
  if (hunks.counting || !plain_run_at(hunks, hunks.source_at, plain)) return false;
  uint64_t lines = plain.from_line - hunks.from_line;
  put_lines(*hunks.body, texts.source, hunks.source_at, plain.source_end, '-');
  run.taken += static_cast<size_t>(lines);
  run.source_at += static_cast<size_t>(plain.source_end - hunks.source_at);
  run.formatted_at += static_cast<size_t>(plain.formatted_end - hunks.formatted_at);
  hunks.source_at = plain.source_end;
  hunks.formatted_at = plain.formatted_end;
  hunks.from_line += lines;
  hunks.to_line += lines;
  return true;
}

// The lines of a run of one-to-one lines that the windows hold, from the
// walk's place: each taken as the general walk would show it, and the
// walk moved past them. Stops where the map has no two counts of 1 ahead,
// where a line is not held whole, and where a changed line's formatted
// line is the same as the next line of the file (the walk then shows that
// one unchanged). How many it took.
size_t take_held_run(Texts& texts, Hunks& hunks, const DiffHeader& header, TextWriter& out) {
  MapWalk& walk = texts.walk;
  const char* map = nullptr;
  const char* source = nullptr;
  const char* formatted = nullptr;
  size_t map_count = bytes_at(texts.map, walk.map, map);
  size_t source_count = bytes_at(texts.source, walk.source, source);
  size_t formatted_count = bytes_at(texts.formatted, walk.formatted, formatted);
  HeldRun run{map,       map_count,
              source,    source_count,
              formatted, formatted_count,
              0,         0,
              0,         held_line(source, source_count)};
  size_t& taken = run.taken;
  size_t& source_at = run.source_at;
  size_t& formatted_at = run.formatted_at;
  size_t& source_length = run.source_length;
  while (taken + 1 < map_count && map[taken] == 1 && map[taken + 1] == 1 && source_length > 0 &&
         !failed(out.error)) {
    if (hunks.open && hunks.in_changes && hunks.same_since == 0) {
      if (take_plain_run(texts, hunks, run)) break;
      size_t before = taken;
      take_changed_lines(run, hunks);
      if (taken != before) continue;
    }
    const char* line = source + source_at;
    size_t rest = source_count - source_at - source_length;
    // The next line of the file: to its line feed, or the rest of the file.
    size_t next_length = held_line(line + source_length, rest);
    if (next_length == 0 && (!texts.source.holds_end || rest == 0)) break;
    const char* formatted_line = formatted + formatted_at;
    size_t formatted_length = held_line(formatted_line, formatted_count - formatted_at);
    if (formatted_length == 0) {
      if (!texts.formatted.holds_end || formatted_at == formatted_count) break;
      formatted_length = formatted_count - formatted_at;
    }
    if (source_length == formatted_length &&
        std::memcmp(line, formatted_line, source_length) == 0) {
      take_same(hunks, Edit{EDIT_SAME, walk.source + source_at, source_length,
                            walk.formatted + formatted_at, source_length});
    } else if ((next_length == 0 ? rest : next_length) == formatted_length &&
               std::memcmp(line + source_length, formatted_line, formatted_length) == 0) {
      break;
    } else {
      take_changed_line(hunks, line, source_length, formatted_length, header, out);
    }
    source_at += source_length;
    formatted_at += formatted_length;
    ++taken;
    source_length = next_length;
  }
  walk.map += taken;
  walk.source += source_at;
  walk.formatted += formatted_at;
  texts.formatted_shown += formatted_at;
  return taken;
}

// The common case, without edits worked out one by one: a run of lines
// that each gave one formatted line, the next line of the file doing so
// too, taken window by window. Whether it took any line.
bool take_one_to_one_run(Texts& texts, Hunks& hunks, const DiffHeader& header, TextWriter& out) {
  MapWalk& walk = texts.walk;
  uint64_t map_at = texts.count == 0 ? walk.map : walk.line_map;
  if (!next_two_one_to_one(texts.map, map_at) || !walk_at_line_start(texts)) return false;
  if (hunks.source_at != walk.source || hunks.formatted_at != walk.formatted) return false;
  bool took = false;
  while (take_held_run(texts, hunks, header, out) > 0) took = true;
  return took;
}

void finish_hunks(Hunks& hunks) {
  if (!hunks.open) return;
  put_changes(hunks);
  uint64_t past = hunks.same_since > CONTEXT_LINES ? hunks.same_since - CONTEXT_LINES : 0;
  close_hunk(hunks, hunks.from_line - past, hunks.to_line - past);
}

SystemError first_error(const Texts& texts, const Hunks& hunks) {
  const SystemError* errors[] = {
      &texts.source.error,   &texts.formatted.error, &texts.map.error,
      &hunks.source.error,   &hunks.formatted.error, &hunks.sizes->error,
      &hunks.sizes_in.error, &hunks.plain->error,    &hunks.plain_in.error};
  for (const SystemError* error : errors) {
    if (failed(*error)) return *error;
  }
  return hunks.error;
}

// A window on `fd`, reading through `buffer`, mapping a memory file of
// `size` bytes where that is not 0, or one still being written until
// `complete` where that is not nullptr.
void open_window(Window& window, int fd, char* buffer, uint64_t size,
                 const std::atomic<bool>* complete) {
  window.fd = fd;
  window.buffer = buffer;
  window.data = buffer;
  window.mappable = size > 0 || complete != nullptr;
  window.size = size;
  window.complete = complete;
}

void release_windows(Texts& texts, Hunks& hunks) {
  Window* windows[WINDOW_COUNT] = {&texts.source,  &texts.formatted, &texts.map,
                                   &hunks.source,  &hunks.formatted, &hunks.sizes_in,
                                   &hunks.plain_in};
  for (Window* window : windows) unmap_memory_part(window->part);
}

// A memory file's size, or 0 where it is not known: then it is read.
uint64_t size_to_map(int fd) {
  uint64_t size = 0;
  return failed(memory_file_size(fd, size)) ? 0 : size;
}

// The sizes of the formatted text and the line map, once they are whole
// (0 where not known: then they are read, not mapped).
struct WholeSizes {
  uint64_t formatted;
  uint64_t map;
};

WholeSizes whole_sizes(const DiffTexts& diff_texts) {
  return {size_to_map(diff_texts.formatted_fd), size_to_map(diff_texts.map_fd)};
}

// The texts and the hunks at the start of a pass, reading through the
// windows in `memory`: the formatted text and the line map whole, of
// `sizes`, or still being written until `complete` where that is not
// nullptr.
void start_pass(const DiffTexts& diff_texts, const WholeSizes& sizes,
                const std::atomic<bool>* complete, char* memory, Texts& texts, Hunks& hunks) {
  release_windows(texts, hunks);
  std::memset(&texts, 0, sizeof texts);
  TextWriter* sizes_out = hunks.sizes;
  TextWriter* plain_out = hunks.plain;
  std::memset(&hunks, 0, sizeof hunks);
  hunks.sizes = sizes_out;
  hunks.plain = plain_out;
  uint64_t formatted_size = complete != nullptr ? 0 : sizes.formatted;
  uint64_t map_size = complete != nullptr ? 0 : sizes.map;
  struct Opening {
    Window& window;
    int fd;
    uint64_t size;
    bool written_meanwhile;
  };
  Opening openings[PASS_WINDOWS] = {
      {texts.source, diff_texts.source_fd, 0, false},
      {texts.formatted, diff_texts.formatted_fd, formatted_size, true},
      {texts.map, diff_texts.map_fd, map_size, true},
      {hunks.source, diff_texts.source_fd, 0, false},
      {hunks.formatted, diff_texts.formatted_fd, formatted_size, true}};
  for (int index = 0; index < PASS_WINDOWS; ++index) {
    const Opening& opening = openings[index];
    open_window(opening.window, opening.fd, memory + index * WINDOW_ROOM, opening.size,
                opening.written_meanwhile ? complete : nullptr);
  }
}

// One pass over the edits, counting or writing as `hunks` says.
void run_pass(Texts& texts, Hunks& hunks, const DiffHeader& header, TextWriter& out) {
  while (!failed(out.error) && !failed(first_error(texts, hunks))) {
    if (take_one_to_one_run(texts, hunks, header, out)) continue;
    Edit edit = next_edit(texts);
    if (edit.kind == EDIT_END) break;
    if (edit.kind == EDIT_SAME) {
      take_same(hunks, edit);
    } else {
      take_change(hunks, edit, header.name, header.from_time, header.to_time, out);
    }
  }
  if (!failed(out.error) && !failed(first_error(texts, hunks))) finish_hunks(hunks);
}

// Nothing written: the time in the header lines of a pass that only counts.
const timespec NO_TIME = {};

}  // namespace

// The diff of one text: its windows, its walk and hunks, and the memory
// files of the hunks' sizes and the plain runs, from the first pass to the
// second.
struct FormattedDiff {
  DiffTexts texts;
  int sizes_fd;
  int plain_fd;
  // The windows, then the writers of the sizes, of the counting pass's
  // output and of the plain runs.
  char* memory;
  Texts* walk;
  Hunks* hunks;
  TextWriter* sizes;
  TextWriter* plain;
  TextWriter* unwritten;       // the counting pass's output: nothing is written to it
  std::atomic<bool> complete;  // the formatted text and the line map are whole
  bool beside;                 // the first pass follows them while they are written
  WholeSizes sizes_whole;      // their sizes, once they are whole
  SideJob* counting;           // the first pass beside the caller; nullptr: not started
  SystemError counted;         // the first pass's failure, if any
};

namespace {

void free_diff(FormattedDiff* diff) {
  if (diff->walk != nullptr && diff->hunks != nullptr) release_windows(*diff->walk, *diff->hunks);
  std::free(diff->memory);
  std::free(diff->walk);
  std::free(diff->hunks);
  if (diff->sizes_fd >= 0) close_file(diff->sizes_fd);
  if (diff->plain_fd >= 0) close_file(diff->plain_fd);
  std::free(diff);
}

SystemError open_diff(const DiffTexts& texts, FormattedDiff*& made) {
  made = nullptr;
  auto* diff = static_cast<FormattedDiff*>(std::calloc(1, sizeof(FormattedDiff)));
  if (diff == nullptr) return {Operation::OPEN, ENOMEM};
  diff->texts = texts;
  diff->sizes_fd = -1;
  diff->plain_fd = -1;
  // Zeroed: the scans read into each window's slack, read or not.
  diff->memory =
      static_cast<char*>(std::calloc(1, WINDOW_COUNT * WINDOW_ROOM + 3 * sizeof(TextWriter)));
  diff->walk = static_cast<Texts*>(std::calloc(1, sizeof(Texts)));
  diff->hunks = static_cast<Hunks*>(std::calloc(1, sizeof(Hunks)));
  SystemError error{};
  if (diff->memory == nullptr || diff->walk == nullptr || diff->hunks == nullptr) {
    error = {Operation::OPEN, ENOMEM};
  } else {
    error = open_memory_file(diff->sizes_fd);
    if (!failed(error)) error = open_memory_file(diff->plain_fd);
  }
  if (failed(error)) {
    free_diff(diff);
    return error;
  }
  diff->sizes = reinterpret_cast<TextWriter*>(diff->memory + WINDOW_COUNT * WINDOW_ROOM);
  open_writer(*diff->sizes, diff->sizes_fd);
  set_line_end(*diff->sizes, LINE_END_LF);
  diff->unwritten = diff->sizes + 1;
  open_writer(*diff->unwritten, -1);
  diff->plain = diff->sizes + 2;
  open_writer(*diff->plain, diff->plain_fd);
  set_line_end(*diff->plain, LINE_END_LF);
  diff->hunks->sizes = diff->sizes;
  diff->hunks->plain = diff->plain;
  made = diff;
  return {};
}

// The first pass: each hunk measured, its sizes and the plain runs kept in
// the memory files.
void count_hunks(void* context) {
  FormattedDiff& diff = *static_cast<FormattedDiff*>(context);
  start_pass(diff.texts, diff.sizes_whole, diff.beside ? &diff.complete : nullptr, diff.memory,
             *diff.walk, *diff.hunks);
  diff.hunks->counting = true;
  DiffHeader header{"", NO_TIME, NO_TIME};
  run_pass(*diff.walk, *diff.hunks, header, *diff.unwritten);
  diff.counted = first_error(*diff.walk, *diff.hunks);
  if (!failed(diff.counted)) diff.counted = flush_writer(*diff.sizes);
  if (!failed(diff.counted)) diff.counted = flush_writer(*diff.plain);
}

}  // namespace

SystemError start_formatted_diff(const DiffTexts& texts, FormattedDiff*& diff) {
  SystemError error = open_diff(texts, diff);
  if (failed(error)) return error;
  diff->beside = true;
  diff->counting = start_side_job(count_hunks, diff);
  // Not started: made once the texts are whole, as they are then.
  if (diff->counting == nullptr) diff->beside = false;
  return {};
}

SystemError finish_formatted_diff(FormattedDiff* diff, const char* name, const timespec& from_time,
                                  const timespec& to_time, TextWriter& out, bool& changed) {
  diff->complete.store(true, std::memory_order_release);
  diff->sizes_whole = whole_sizes(diff->texts);
  if (diff->counting != nullptr) {
    finish_side_job(diff->counting);
  } else {
    count_hunks(diff);
  }
  Texts& texts = *diff->walk;
  Hunks& hunks = *diff->hunks;
  SystemError error = diff->counted;
  // An output that failed before the diff takes none of it.
  bool headed = hunks.headed && !failed(out.error);
  if (!failed(error) && headed) {
    DiffHeader header{name, from_time, to_time};
    start_pass(diff->texts, diff->sizes_whole, nullptr, diff->memory, texts, hunks);
    hunks.body = &out;
    open_window(hunks.sizes_in, diff->sizes_fd, diff->memory + SIZES_WINDOW * WINDOW_ROOM, 0,
                nullptr);
    open_window(hunks.plain_in, diff->plain_fd, diff->memory + PLAIN_WINDOW * WINDOW_ROOM, 0,
                nullptr);
    run_pass(texts, hunks, header, out);
    error = first_error(texts, hunks);
  }
  changed = headed;
  free_diff(diff);
  return error;
}

void abandon_formatted_diff(FormattedDiff* diff) {
  diff->complete.store(true, std::memory_order_release);
  finish_side_job(diff->counting);
  free_diff(diff);
}

SystemError write_formatted_diff(const DiffTexts& texts, const char* name,
                                 const timespec& from_time, const timespec& to_time,
                                 TextWriter& out, bool& changed) {
  FormattedDiff* diff = nullptr;
  SystemError error = open_diff(texts, diff);
  if (failed(error)) return error;
  return finish_formatted_diff(diff, name, from_time, to_time, out, changed);
}

}  // namespace marqueth
