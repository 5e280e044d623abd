// generate: writes a dBase command file of a given size for the benchmarks.
//
//   generate [--seed N] [--long-line] SIZE [OUTPUT]
//
// SIZE is in bytes, or with a K, M or G suffix in KiB, MiB or GiB. Without
// OUTPUT the text goes to standard output. --long-line writes one line of
// SIZE bytes instead, ended by CR LF. The same seed and size always give the
// same bytes.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command_text.h"

namespace {

bool parse_size(const char* text, uint64_t& size) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text) return false;
  std::string suffix = end;
  int shift = 0;
  if (suffix == "K" || suffix == "k") {
    shift = 10;
  } else if (suffix == "M" || suffix == "m") {
    shift = 20;
  } else if (suffix == "G" || suffix == "g") {
    shift = 30;
  } else if (!suffix.empty()) {
    return false;
  }
  size = static_cast<uint64_t>(value) << shift;
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: generate [--seed N] [--long-line] SIZE [OUTPUT]\n");
  return 2;
}

}  // namespace

int main(int argument_count, char** arguments) {
  uint64_t seed = 1;
  bool long_line = false;
  const char* size_text = nullptr;
  const char* output_name = nullptr;
  for (int index = 1; index < argument_count; ++index) {
    std::string argument = arguments[index];
    if (argument == "--seed" && index + 1 < argument_count) {
      seed = std::strtoull(arguments[++index], nullptr, 10);
    } else if (argument == "--long-line") {
      long_line = true;
    } else if (size_text == nullptr) {
      size_text = arguments[index];
    } else if (output_name == nullptr) {
      output_name = arguments[index];
    } else {
      return usage();
    }
  }
  uint64_t size = 0;
  if (size_text == nullptr || !parse_size(size_text, size)) return usage();

  std::FILE* output = output_name == nullptr ? stdout : std::fopen(output_name, "wb");
  if (output == nullptr) {
    std::fprintf(stderr, "generate: cannot create %s: %s\n", output_name, std::strerror(errno));
    return 1;
  }
  bool failed = false;
  auto sink = [output, &failed](const char* data, size_t length) {
    if (!failed && std::fwrite(data, 1, length, output) != length) failed = true;
  };
  if (long_line) {
    marqueth_bench::generate_long_line(size, seed, sink);
  } else {
    marqueth_bench::generate_command_text(size, seed, sink);
  }
  if (std::fflush(output) != 0) failed = true;
  if (output != stdout && std::fclose(output) != 0) failed = true;
  if (failed) {
    std::fprintf(stderr, "generate: write failed: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
