#!/usr/bin/env bash
# Builds the formatter fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time over the seed
# corpus in fuzz/corpus. Exits non-zero on any finding; the input that
# caused it is left in $BUILD_DIR/artifacts.
#
# Usage: fuzz/run-fuzzer.sh [seconds, default 60] [more libFuzzer flags...]
# Environment: BUILD_DIR (default fuzz-build), CXX (default clang++).
set -euo pipefail

seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/fuzz-build}
cxx=${CXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "run-fuzzer: $cxx not found; libFuzzer needs clang" >&2
  exit 2
fi

mkdir -p "$build_dir/corpus" "$build_dir/artifacts"
sources=()
# textio reads and writes through the platform's plain reads and writes, each
# asking the fault seam first.
for file in "$root"/src/format/*.cc "$root"/src/format/*/*.cc "$root"/src/textio/*.cc "$root"/src/platform/posix/read_write.cc "$root"/src/platform/fault_seam.cc; do
  [[ $file == *_test.cc ]] || sources+=("$file")
done

echo "run-fuzzer: building $build_dir/format_fuzzer"
"$cxx" -std=c++17 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Wall -Wextra -Wpedantic -I"$root/src" -I"$root/src/platform/posix" \
  "$root/fuzz/format_fuzzer.cc" "${sources[@]}" -o "$build_dir/format_fuzzer"

# The working corpus grows in the build directory; the seeds stay as written.
echo "run-fuzzer: fuzzing for $seconds s"
"$build_dir/format_fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/" "$@" \
  "$build_dir/corpus" "$root/fuzz/corpus"
