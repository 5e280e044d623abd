#!/usr/bin/env bash
# Whole-run benchmark on a real disk: marqueth on a generated file, its
# fsyncs included, against "cat FILE > OUT && sync OUT", in alternating
# pairs (pair_timer). The files live in a directory on the file system of
# the repository (DISK_DIR to choose another), not in a tmpfs.
# Usage, from the repository root: bash bench/disk.sh   (after bench/run.sh
# has built build-bench/). PAIRS (default 9) and SIZE_MIB (100) can be set.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build-bench
PAIRS=${PAIRS:-9}
SIZE_MIB=${SIZE_MIB:-100}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARQUETH_BENCH=ON \
  -DMARQUETH_TESTS=OFF >/dev/null
cmake --build "$BUILD" >/dev/null

WORK=$(mktemp -d "${DISK_DIR:-$ROOT}/marqueth-disk-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
echo "cores (nproc): $(nproc); work directory: $WORK ($(df -h --output=fstype . | tail -1 | tr -d ' '))"
"$BUILD/bench/generate" --seed 1 "${SIZE_MIB}M" large.prg
cp large.prg upper.prg
for switches in "" "-C +B -b"; do
  file=large.prg
  [ -n "$switches" ] && file=upper.prg
  # shellcheck disable=SC2086 # the switches are words
  read -r pairs tool_ns cat_ns ratio low high tool_best cat_best <<<"$("$BUILD/bench/pair_timer" \
    --pairs "$PAIRS" --warmup 1 -- "$BUILD/marqueth" "$file" $switches :: \
    sh -c "cat $file >cat.out && sync cat.out")"
  awk -v s="${switches:-no switches}" -v p="$pairs" -v t="$tool_ns" -v c="$cat_ns" -v r="$ratio" \
    -v lo="$low" -v hi="$high" 'BEGIN {
      printf "%-12s pairs %d  marqueth %.1f ms  cat+sync %.1f ms  ratio %.2fx (%s..%s)\n",
        s, p, t / 1e6, c / 1e6, r, lo, hi }'
done
