#include "report/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <dtl/dtl.hpp>
#include <vector>

namespace marqueth {

namespace {

constexpr size_t CONTEXT_LINES = 3;

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// One step of the edit script, with the number of lines of each text
// before it.
struct Edit {
  char mark;  // ' ' both texts, '-' the first only, '+' the second only
  std::string_view line;
  size_t from_before;
  size_t to_before;
};

char mark_of(dtl::edit_t type) {
  if (type == dtl::SES_DELETE) return '-';
  if (type == dtl::SES_ADD) return '+';
  return ' ';
}

// Within each run of changed lines the removed ones come first, as diff
// prints them; dtl may interleave them.
void put_removals_first(std::vector<Edit>& edits) {
  size_t index = 0;
  while (index < edits.size()) {
    if (edits[index].mark == ' ') {
      ++index;
      continue;
    }
    size_t run_end = index;
    while (run_end < edits.size() && edits[run_end].mark != ' ') ++run_end;
    std::stable_partition(edits.begin() + static_cast<std::ptrdiff_t>(index),
                          edits.begin() + static_cast<std::ptrdiff_t>(run_end),
                          [](const Edit& edit) { return edit.mark == '-'; });
    index = run_end;
  }
}

std::vector<Edit> edit_script(const std::vector<std::string_view>& from,
                              const std::vector<std::string_view>& to) {
  dtl::Diff<std::string_view> diff(from, to);
  diff.compose();
  std::vector<Edit> edits;
  for (const auto& step : diff.getSes().getSequence()) {
    edits.push_back({mark_of(step.second.type), step.first, 0, 0});
  }
  put_removals_first(edits);
  size_t from_before = 0;
  size_t to_before = 0;
  for (Edit& edit : edits) {
    edit.from_before = from_before;
    edit.to_before = to_before;
    from_before += edit.mark != '+';
    to_before += edit.mark != '-';
  }
  return edits;
}

void put_view(TextWriter& out, std::string_view text) { put_text(out, text.data(), text.size()); }

// A range as diff writes it: "start,count", only "start" for one line,
// and for no line the number of the line before it with ",0".
void put_range(TextWriter& out, char sign, size_t before, size_t count) {
  put_char(out, sign);
  put_number(out, static_cast<int64_t>(count == 0 ? before : before + 1), 0);
  if (count != 1) {
    put_char(out, ',');
    put_number(out, static_cast<int64_t>(count), 0);
  }
}

void put_hunk(TextWriter& out, const std::vector<Edit>& edits, size_t begin, size_t end) {
  size_t from_count = 0;
  size_t to_count = 0;
  for (size_t index = begin; index < end; ++index) {
    from_count += edits[index].mark != '+';
    to_count += edits[index].mark != '-';
  }
  put_text(out, "@@ ");
  put_range(out, '-', edits[begin].from_before, from_count);
  put_char(out, ' ');
  put_range(out, '+', edits[begin].to_before, to_count);
  put_text(out, " @@\n");
  for (size_t index = begin; index < end; ++index) {
    put_char(out, edits[index].mark);
    put_view(out, edits[index].line);
    if (edits[index].line.back() != '\n') put_text(out, "\n\\ No newline at end of file\n");
  }
}

// The end of the hunk whose first change is at `change`: past the last
// change that follows within twice the context, and its context.
size_t hunk_end(const std::vector<Edit>& edits, size_t change) {
  size_t last_change = change;
  for (size_t index = change + 1; index < edits.size(); ++index) {
    if (edits[index].mark == ' ') {
      if (index - last_change > 2 * CONTEXT_LINES) break;
      continue;
    }
    last_change = index;
  }
  size_t end = last_change + 1 + CONTEXT_LINES;
  return end < edits.size() ? end : edits.size();
}

}  // namespace

void write_unified_diff(std::string_view from_text, std::string_view to_text,
                        std::string_view from_header, std::string_view to_header, TextWriter& out) {
  if (from_text == to_text) return;
  std::vector<Edit> edits = edit_script(split_lines(from_text), split_lines(to_text));
  put_text(out, "--- ");
  put_view(out, from_header);
  put_text(out, "\n+++ ");
  put_view(out, to_header);
  put_char(out, '\n');
  size_t index = 0;
  while (index < edits.size()) {
    if (edits[index].mark == ' ') {
      ++index;
      continue;
    }
    size_t begin = index > CONTEXT_LINES ? index - CONTEXT_LINES : 0;
    size_t end = hunk_end(edits, index);
    put_hunk(out, edits, begin, end);
    index = end;
  }
}

}  // namespace marqueth
