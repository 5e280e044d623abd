// Generated dBase command files for the benchmarks. The text looks like a
// program a dBase programmer wrote by hand: nested IF/ELSE/ENDIF, DO WHILE/
// ENDDO and DO CASE/CASE/OTHERWISE/ENDCASE blocks, TEXT/ENDTEXT blocks, "*"
// and "&&" comments, assignments, STORE ... TO, @ row,col SAY/GET screen
// lines, keywords in mixed letter case, leading tabs and spaces in every
// style, some blank lines and an occasional line too long for one 254-byte
// buffer. Every line ends with CR LF and every block is closed, so the
// formatter's counts match and its block level ends at 0.
//
// The text is a function of (size, seed) alone: the same pair gives the same
// bytes on every machine and standard library, and exactly `size` bytes of
// them. The text is handed to a sink in chunks of at most about 1 MiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace marqueth_bench {

using TextSink = std::function<void(const char* data, size_t length)>;

// A dBase command file of exactly `size` bytes.
void generate_command_text(uint64_t size, uint64_t seed, const TextSink& sink);

// One line of exactly `size` bytes: words and spaces, and CR LF as its last
// two bytes (a `size` below 2 gives that many letters and no line end).
void generate_long_line(uint64_t size, uint64_t seed, const TextSink& sink);

// The same texts, collected in memory.
std::string make_command_text(uint64_t size, uint64_t seed);
std::string make_long_line(uint64_t size, uint64_t seed);

}  // namespace marqueth_bench
