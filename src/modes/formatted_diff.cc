#include "modes/formatted_diff.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/memory_text.h"
#include "platform/platform.h"
#include "run/line_map.h"

namespace marqueth {

namespace {

constexpr size_t WINDOW_SIZE = 1024 * 1024;
// A window is read again from an offset when fewer bytes than this stand
// behind it, so that a line is seldom cut at the window's end.
constexpr size_t LEAST_RUN = 64 * 1024;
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

// A part of a descriptor's bytes, read with read_at.
struct Window {
  int fd;
  SystemError error;  // of a failed read: the bytes end there
  uint64_t start;     // offset of data[0]
  size_t length;      // bytes in data
  bool holds_end;     // the file ends at start + length
  bool loaded;
  char* data;
  // The line found last, which the walk most often asks for again.
  uint64_t found_start;
  uint64_t found_end;  // 0: none
  bool found_line_feed;
};

void load(Window& window, uint64_t offset) {
  window.start = offset;
  window.length = 0;
  window.loaded = true;
  window.holds_end = false;
  while (window.length < WINDOW_SIZE) {
    Transfer got = read_at(window.fd, window.data + window.length, WINDOW_SIZE - window.length,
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
    if (!read_map(texts.map, walk.map, count)) {
      // After the last line of the map: the rest of the file (behind its
      // Ctrl-Z) is removed.
      uint64_t end = line_end(texts.source, walk.source);
      if (end != walk.source) return removed(texts, end);
      return added(texts);
    }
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

void put_bytes(TextWriter& out, const char* bytes, size_t length) {
  for (size_t at = 0; at < length; at += COPY_STEP) {
    size_t run = length - at < COPY_STEP ? length - at : COPY_STEP;
    std::memcpy(reserve_text(out, run), bytes + at, run);
  }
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

// The lines of window[from, to), each after `mark`.
void put_lines(TextWriter& out, Window& window, uint64_t from, uint64_t to, char mark) {
  while (from < to && !failed(out.error)) {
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

// The hunk being made: its lines go to `body` until its end is known, and
// then its header and body to the output. The lines of the file and the
// formatted lines are taken in order, so a run of changes, an unchanged
// part and the context are each one range of each text.
struct Hunks {
  Window source;  // the texts again, for the lines written
  Window formatted;
  TextWriter* body;  // on a memory file, read back through `source`'s buffer
  int body_fd;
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

// The end of a run of changes: its added lines, after the removed ones
// written as they came.
void put_changes(Hunks& hunks) {
  if (!hunks.in_changes) return;
  put_lines(*hunks.body, hunks.formatted, hunks.changes_formatted, hunks.formatted_at, '+');
  hunks.in_changes = false;
}

// The hunk's header, then its body, read back from the memory file where
// it did not fit the writer's buffer.
void close_hunk(Hunks& hunks, uint64_t from_end, uint64_t to_end, TextWriter& out) {
  put_text(out, "@@ ");
  put_range(out, '-', hunks.from_start, from_end - hunks.from_start);
  put_char(out, ' ');
  put_range(out, '+', hunks.to_start, to_end - hunks.to_start);
  put_text(out, " @@\n");
  TextWriter& body = *hunks.body;
  if (body.written > 0) {
    uint64_t kept = body.written;
    for (uint64_t at = 0; at < kept && !failed(hunks.error);) {
      Transfer got =
          read_at(hunks.body_fd, hunks.source.data, WINDOW_SIZE, static_cast<int64_t>(at));
      if (got.bytes == 0) {
        // The body ending before all that was written to it is a read error.
        hunks.error = failed(got.error) ? got.error : SystemError{Operation::READ, EIO};
        break;
      }
      for (size_t part = 0; part < got.bytes; part += COPY_STEP) {
        size_t run = got.bytes - part < COPY_STEP ? got.bytes - part : COPY_STEP;
        std::memcpy(reserve_text(out, run), hunks.source.data + part, run);
      }
      at += got.bytes;
    }
    hunks.source.loaded = false;  // its buffer held the body
    if (!failed(hunks.error)) hunks.error = empty_memory_file(hunks.body_fd);
  }
  put_bytes(out, body.buffer, body.used);
  open_writer(body, hunks.body_fd);
  set_line_end(body, LINE_END_LF);
  hunks.open = false;
}

void take_same(Hunks& hunks, const Edit& edit, TextWriter& out) {
  if (hunks.open) {
    put_changes(hunks);
    if (hunks.same_since == 0) hunks.same_source = hunks.source_at;
    ++hunks.same_since;
    if (hunks.same_since <= CONTEXT_LINES) {
      put_line(*hunks.body, hunks.source, hunks.source_at, edit.source_length, ' ');
    } else if (hunks.same_since == 2 * CONTEXT_LINES + 1) {
      close_hunk(hunks, hunks.from_line - hunks.same_since + 1 + CONTEXT_LINES,
                 hunks.to_line - hunks.same_since + 1 + CONTEXT_LINES, out);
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
  if (!hunks.open) {
    if (!hunks.headed) {
      put_header(out, "--- ", name, from_time);
      put_header(out, "+++ ", name, to_time);
      hunks.headed = true;
    }
    hunks.open = true;
    hunks.from_start = hunks.from_line - hunks.context_count;
    hunks.to_start = hunks.to_line - hunks.context_count;
    if (hunks.context_count > 0) {
      put_lines(*hunks.body, hunks.source, hunks.context[0], hunks.source_at, ' ');
    }
    hunks.same_since = 0;
  } else if (hunks.same_since > CONTEXT_LINES) {
    // The unchanged lines past the context join this hunk after all.
    uint64_t from = hunks.same_source;
    for (uint64_t line = 0; line < CONTEXT_LINES; ++line) from = line_end(hunks.source, from);
    put_lines(*hunks.body, hunks.source, from, hunks.source_at, ' ');
  }
  hunks.same_since = 0;
  if (!hunks.in_changes) {
    hunks.in_changes = true;
    hunks.changes_source = hunks.source_at;
    hunks.changes_formatted = hunks.formatted_at;
  }
  if (edit.kind == EDIT_REMOVED) {
    put_line(*hunks.body, hunks.source, hunks.source_at, edit.source_length, '-');
    hunks.source_at += edit.source_length;
    ++hunks.from_line;
  } else {
    hunks.formatted_at += edit.formatted_length;
    ++hunks.to_line;
  }
}

void finish_hunks(Hunks& hunks, TextWriter& out) {
  if (!hunks.open) return;
  put_changes(hunks);
  uint64_t past = hunks.same_since > CONTEXT_LINES ? hunks.same_since - CONTEXT_LINES : 0;
  close_hunk(hunks, hunks.from_line - past, hunks.to_line - past, out);
}

SystemError first_error(const Texts& texts, const Hunks& hunks) {
  const SystemError* errors[] = {&texts.source.error, &texts.formatted.error, &texts.map.error,
                                 &hunks.source.error, &hunks.formatted.error, &hunks.body->error};
  for (const SystemError* error : errors) {
    if (failed(*error)) return *error;
  }
  return hunks.error;
}

}  // namespace

SystemError write_formatted_diff(const DiffTexts& diff_texts, const char* name,
                                 const timespec& from_time, const timespec& to_time,
                                 TextWriter& out, bool& changed) {
  int body_fd = -1;
  SystemError error = open_memory_file(body_fd);
  if (failed(error)) return error;
  char* memory = static_cast<char*>(std::malloc(5 * WINDOW_SIZE + sizeof(TextWriter)));
  Texts* texts = static_cast<Texts*>(std::calloc(1, sizeof(Texts)));
  Hunks* hunks = static_cast<Hunks*>(std::calloc(1, sizeof(Hunks)));
  if (memory == nullptr || texts == nullptr || hunks == nullptr) {
    std::free(memory);
    std::free(texts);
    std::free(hunks);
    close_file(body_fd);
    return {Operation::OPEN, ENOMEM};
  }
  texts->source = {diff_texts.source_fd, {}, 0, 0, false, false, memory, 0, 0, false};
  texts->formatted = {diff_texts.formatted_fd, {}, 0, 0,    false, false,
                      memory + WINDOW_SIZE,    0,  0, false};
  texts->map = {diff_texts.map_fd, {}, 0, 0, false, false, memory + 2 * WINDOW_SIZE, 0, 0, false};
  hunks->source = {diff_texts.source_fd,     {}, 0, 0,    false, false,
                   memory + 3 * WINDOW_SIZE, 0,  0, false};
  hunks->formatted = {diff_texts.formatted_fd,  {}, 0, 0,    false, false,
                      memory + 4 * WINDOW_SIZE, 0,  0, false};
  hunks->body = reinterpret_cast<TextWriter*>(memory + 5 * WINDOW_SIZE);
  hunks->body_fd = body_fd;
  open_writer(*hunks->body, body_fd);
  set_line_end(*hunks->body, LINE_END_LF);
  while (!failed(out.error) && !failed(first_error(*texts, *hunks))) {
    Edit edit = next_edit(*texts);
    if (edit.kind == EDIT_END) break;
    if (edit.kind == EDIT_SAME) {
      take_same(*hunks, edit, out);
    } else {
      take_change(*hunks, edit, name, from_time, to_time, out);
    }
  }
  if (!failed(out.error) && !failed(first_error(*texts, *hunks))) finish_hunks(*hunks, out);
  error = first_error(*texts, *hunks);
  changed = hunks->headed;
  std::free(memory);
  std::free(texts);
  std::free(hunks);
  close_file(body_fd);
  return error;
}

}  // namespace marqueth
