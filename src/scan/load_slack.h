// LOAD_SLACK: the spare bytes that every buffer holding line text carries
// behind its last byte (the reader's buffer, a key, the head of a long line,
// the writer's buffer), so that the scans and copies of byte_scan.h may work
// in whole blocks whatever the text's length.
#pragma once

#include <cstddef>

namespace marqueth {

constexpr size_t LOAD_SLACK = 64;

}  // namespace marqueth
