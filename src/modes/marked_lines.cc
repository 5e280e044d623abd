#include "modes/marked_lines.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/jobs.h"
#include "platform/platform.h"
#include "platform/side_job.h"
#include "scan/byte_scan.h"

namespace marqueth {

size_t mark_lines(char* to, const char* from, size_t length, bool at_line_start, char mark) {
  size_t written = 0;
  if (at_line_start && length > 0) to[written++] = mark;
  size_t line_start = 0;
  for (size_t block = 0; block < length; block += 64) {
    uint64_t line_feeds = byte_mask64(from + block, '\n');
    // Line feeds in the slack past the bytes are not theirs.
    if (length - block < 64) line_feeds &= (uint64_t{1} << (length - block)) - 1;
    while (line_feeds != 0) {
      size_t line_end = block + static_cast<size_t>(__builtin_ctzll(line_feeds)) + 1;
      line_feeds &= line_feeds - 1;
      copy_blocks(to + written, from + line_start, line_end - line_start);
      written += line_end - line_start;
      line_start = line_end;
      if (line_start < length) to[written++] = mark;
    }
  }
  copy_blocks(to + written, from + line_start, length - line_start);
  return written + (length - line_start);
}

size_t mark_lines_plainly(char* to, const char* from, size_t length, bool at_line_start,
                          char mark) {
  size_t written = 0;
  for (size_t at = 0; at < length; ++at) {
    if (at == 0 ? at_line_start : from[at - 1] == '\n') to[written++] = mark;
    to[written++] = from[at];
  }
  return written;
}

namespace {

// The most helper threads: past this, writing the slots out is what the
// part waits for.
constexpr int MOST_HELPERS = 4;
constexpr int MOST_SLOTS = 2 * MOST_HELPERS;
constexpr size_t SLOT_ROOM = 2 * MARKED_CHUNK + LOAD_SLACK;
// The byte before a chunk, the chunk, and the slack the scans read.
constexpr size_t INPUT_ROOM = 1 + MARKED_CHUNK + LOAD_SLACK;

struct Slot {
  std::atomic<uint64_t> ready;  // the chunk it holds, plus 1; 0: none yet
  size_t length;
  bool ends_in_line_feed;
  SystemError error;  // of the chunk's read
  char* bytes;
};

struct MarkedPart {
  int fd;
  uint64_t from;
  uint64_t to;
  char mark;
  uint64_t chunk_count;
  int helper_count;
  int slot_count;
  // Chunks written by the caller's thread: a helper fills chunk i's slot
  // once chunk i - slot_count, which held it last, is written.
  std::atomic<uint64_t> written;
  std::atomic<bool> stopped;  // the caller has stopped writing: the helpers stop too
  std::atomic<int> next_helper;
  Slot slots[MOST_SLOTS];
  char* inputs[MOST_HELPERS];
  SideJob* helpers[MOST_HELPERS];
};

// Reads chunk `index` (and the byte before it) into `input`: the chunk's
// bytes at input + 1, and whether a line begins at its start.
SystemError read_chunk(const MarkedPart& part, uint64_t index, char* input, size_t& length,
                       bool& at_line_start) {
  uint64_t start = part.from + index * MARKED_CHUNK;
  uint64_t end = part.to - start < MARKED_CHUNK ? part.to : start + MARKED_CHUNK;
  // The part's first line begins at its start, whatever stands before it.
  uint64_t read_from = start > part.from ? start - 1 : start;
  char* into = start > part.from ? input : input + 1;
  size_t wanted = static_cast<size_t>(end - read_from);
  size_t got = 0;
  while (got < wanted) {
    Transfer read =
        read_at(part.fd, into + got, wanted - got, static_cast<int64_t>(read_from + got));
    if (failed(read.error)) return read.error;
    if (read.bytes == 0) return {Operation::READ, EIO};  // the file ended before the part
    got += read.bytes;
  }
  length = static_cast<size_t>(end - start);
  at_line_start = start == part.from || input[0] == '\n';
  return {};
}

void mark_chunks(void* context) {
  MarkedPart& part = *static_cast<MarkedPart*>(context);
  int helper = part.next_helper.fetch_add(1, std::memory_order_relaxed);
  char* input = part.inputs[helper];
  for (uint64_t index = static_cast<uint64_t>(helper); index < part.chunk_count;
       index += static_cast<uint64_t>(part.helper_count)) {
    Slot& slot = part.slots[index % static_cast<uint64_t>(part.slot_count)];
    while (index >=
           part.written.load(std::memory_order_acquire) + static_cast<uint64_t>(part.slot_count)) {
      if (part.stopped.load(std::memory_order_acquire)) return;
      pause_for_side_job();
    }
    if (part.stopped.load(std::memory_order_acquire)) return;
    size_t length = 0;
    bool at_line_start = false;
    slot.error = read_chunk(part, index, input, length, at_line_start);
    slot.length = 0;
    if (!failed(slot.error)) {
      slot.length = mark_lines(slot.bytes, input + 1, length, at_line_start, part.mark);
      slot.ends_in_line_feed = input[length] == '\n';
    }
    slot.ready.store(index + 1, std::memory_order_release);
    if (failed(slot.error)) return;
  }
}

// The part's memory, in one allocation: the part, its slots' bytes and its
// helpers' inputs.
MarkedPart* make_part(int helper_count) {
  int slot_count = 2 * helper_count;
  size_t size = sizeof(MarkedPart) + static_cast<size_t>(slot_count) * SLOT_ROOM +
                static_cast<size_t>(helper_count) * INPUT_ROOM;
  // Zeroed: the scans read into the slack of the inputs.
  auto* memory = static_cast<char*>(std::calloc(1, size));
  if (memory == nullptr) return nullptr;
  auto* part = new (memory) MarkedPart();
  char* bytes = memory + sizeof(MarkedPart);
  part->slot_count = slot_count;
  part->helper_count = helper_count;
  for (int slot = 0; slot < slot_count; ++slot, bytes += SLOT_ROOM) part->slots[slot].bytes = bytes;
  for (int helper = 0; helper < helper_count; ++helper, bytes += INPUT_ROOM) {
    part->inputs[helper] = bytes;
  }
  return part;
}

// The slots, written in order as they are filled: nothing, or the first
// failed read (a failed write is the writer's).
SystemError write_slots(MarkedPart& part, TextWriter& out) {
  bool ends_in_line_feed = true;
  for (uint64_t index = 0; index < part.chunk_count; ++index) {
    Slot& slot = part.slots[index % static_cast<uint64_t>(part.slot_count)];
    while (slot.ready.load(std::memory_order_acquire) != index + 1) pause_for_side_job();
    if (failed(slot.error)) return slot.error;
    put_bytes_through(out, slot.bytes, slot.length);
    ends_in_line_feed = slot.ends_in_line_feed;
    if (failed(out.error)) return {};
    part.written.store(index + 1, std::memory_order_release);
  }
  if (!ends_in_line_feed) put_text(out, "\n\\ No newline at end of file\n");
  return {};
}

}  // namespace

bool put_marked_lines(TextWriter& out, int fd, uint64_t from, uint64_t to, char mark,
                      SystemError& read_error) {
  int helper_count = processor_count();
  if (helper_count > MOST_HELPERS) helper_count = MOST_HELPERS;
  if (helper_count < 2 || to <= from) return false;
  MarkedPart* part = make_part(helper_count);
  if (part == nullptr) return false;
  part->fd = fd;
  part->from = from;
  part->to = to;
  part->mark = mark;
  part->chunk_count = (to - from + MARKED_CHUNK - 1) / MARKED_CHUNK;
  int started = 0;
  while (started < helper_count) {
    part->helpers[started] = start_side_job(mark_chunks, part);
    if (part->helpers[started] == nullptr) break;
    ++started;
  }
  if (started == helper_count) read_error = write_slots(*part, out);
  part->stopped.store(true, std::memory_order_release);
  for (int helper = 0; helper < started; ++helper) finish_side_job(part->helpers[helper]);
  bool done = started == helper_count;
  part->~MarkedPart();
  std::free(part);
  return done;
}

}  // namespace marqueth
