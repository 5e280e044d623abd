// marqueth-diff: the helper that prints --diff's unified diff (see
// diff_helper.h). Called as marqueth-diff NAME FROM_TIME TO_TIME, with the
// file's text on descriptor 3 and the formatted text on 4, the times as
// seconds.nanoseconds. Exits 0, or with the errno of what failed.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/platform.h"
#include "report/unified_diff.h"
#include "textio/text_writer.h"

namespace {

constexpr int FROM_FD = 3;
constexpr int TO_FD = 4;

marqueth::TextWriter out;

int read_all(int fd, std::string& text) {
  char chunk[64 * 1024];
  for (int64_t offset = 0;;) {
    int64_t got = marqueth::read_at(fd, chunk, sizeof chunk, offset);
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) return 0;
    text.append(chunk, static_cast<size_t>(got));
    offset += got;
  }
}

// A header line's text as diff writes it: the name, a tab and the time,
// local, to the nanosecond, with the zone's offset.
std::string diff_header(const char* name, const char* time_text) {
  char* rest = nullptr;
  time_t seconds = static_cast<time_t>(std::strtoll(time_text, &rest, 10));
  long nanoseconds = *rest == '.' ? std::strtol(rest + 1, nullptr, 10) : 0;
  struct tm local;
  char zone[8];
  marqueth::local_time(seconds, local, zone);
  char date[32];
  char fraction[16];
  strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  snprintf(fraction, sizeof fraction, ".%09ld ", nanoseconds);
  return std::string(name) + "\t" + date + fraction + zone;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return EINVAL;
  marqueth::use_binary_standard_streams();
  std::string from;
  std::string to;
  int error = read_all(FROM_FD, from);
  if (error == 0) error = read_all(TO_FD, to);
  if (error != 0) return error;
  marqueth::open_writer(out, marqueth::STANDARD_OUTPUT_FD);
  marqueth::set_line_end(out, marqueth::LINE_END_LF);
  marqueth::write_unified_diff(from, to, diff_header(argv[1], argv[2]),
                               diff_header(argv[1], argv[3]), out);
  return marqueth::flush_writer(out) ? 0 : out.error;
}
