#!/usr/bin/env bash
# Workflow benchmark: the harbour dialect, a whole tree in one run, --check
# and --diff, each against its yardstick in alternating pairs (pair_timer),
# once on all the processors and once on two (taskset -c 0,1).
#
# Usage, from the repository root:
#   bash bench/workflows.sh HARBOUR_DIR [OTHER_DIR ...]
# The .prg files under HARBOUR_DIR, end to end and repeated to SIZE_MIB
# (100) MiB, are the harbour dialect's text; the .prg files under every
# directory given make the tree (copied into the tmpfs; a formatter's own
# sources, any path with hbformat in it, are left out). Nothing is fetched:
# the directories are the caller's. PAIRS (default 7) pairs a measurement.
# BASELINE=path/to/another/marqueth adds rows of this build against that
# one, side by side in the same pairs (the load of a shared machine then
# weighs on both alike).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build-bench-workflows
PAIRS=${PAIRS:-7}
SIZE_MIB=${SIZE_MIB:-100}
DIFF_MIB=${DIFF_MIB:-20}
[ $# -ge 1 ] || { echo "usage: bash bench/workflows.sh HARBOUR_DIR [OTHER_DIR ...]" >&2; exit 2; }
if [ -n "${BASELINE:-}" ]; then BASELINE=$(cd "$(dirname "$BASELINE")" && pwd)/$(basename "$BASELINE"); fi

echo "== build (Release) in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARQUETH_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j6 --target marqueth >/dev/null
mkdir -p "$BUILD/timer"
[ -x "$BUILD/timer/pair_timer" ] || g++ -O2 -std=c++17 -o "$BUILD/timer/pair_timer" "$ROOT/bench/pair_timer.cc"
TOOL=$BUILD/marqueth
TIMER=$BUILD/timer/pair_timer

WORK=$(mktemp -d /dev/shm/marqueth-workflows.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

echo "== texts in $WORK"
find "$1" -name '*.prg' -type f -not -path '*hbformat*' -print0 | sort -z | xargs -0 cat >one.prg
python3 - "$SIZE_MIB" "$DIFF_MIB" <<'PY'
import random, sys
size = int(sys.argv[1]) * 1024 * 1024
text = open("one.prg", "rb").read()
open("harbour.prg", "wb").write((text * (size // len(text) + 1))[:size])
# Every line indented wrongly: each one changes.
rng, lines, total = random.Random(5), [], 0
while total < int(sys.argv[2]) * 1024 * 1024:
    line = " " * rng.randint(1, 4) + "x%d = y + %d\r\n" % (rng.randint(0, 99999), rng.randint(0, 999))
    lines.append(line)
    total += len(line)
open("changed.prg", "w", newline="").write("".join(lines))
PY
: >empty.prg
mkdir tree
for dir in "$@"; do
  mkdir -p "$WORK/tree/$(basename "$dir")"
  (cd "$dir" && find . -name '*.prg' -type f -not -path '*hbformat*' -print0 |
    xargs -0 cp --parents -t "$WORK/tree/$(basename "$dir")")
done
(cd tree && find . -name '*.prg' -type f | sort >../tree.list)
echo "  harbour.prg $(stat -c %s harbour.prg) bytes; changed.prg $(stat -c %s changed.prg) bytes;" \
  "tree: $(wc -l <tree.list) files, $(du -sb tree | cut -f1) bytes"

cat >in_tree.sh <<SH
cd "$WORK/tree" && "$TOOL" --quiet \$(cat "$WORK/tree.list") "\$@" 2>/dev/null
exit 0
SH
cat >in_tree_baseline.sh <<SH
cd "$WORK/tree" && "${BASELINE:-false}" --quiet \$(cat "$WORK/tree.list") "\$@" 2>/dev/null
exit 0
SH
cat >copy_tree.sh <<SH
rm -rf "$WORK/tree.copy" && exec cp -rT "$WORK/tree" "$WORK/tree.copy"
SH

# row NAME A... :: B...: the median ratio of A's time to B's, and the best ones.
row() {
  local name=$1
  shift
  local result
  result=$($PREFIX "$TIMER" --pairs "$PAIRS" --warmup 1 --a-stdout /dev/null --b-stdout "$WORK/b.out" -- "$@")
  printf '  %-44s %s\n' "$name" "$(echo "$result" | awk '{printf "ratio %.2f (min %.2f max %.2f)  a %.1f ms  b %.1f ms", $4, $5, $6, $7/1e6, $8/1e6}')"
}

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
# (the copies of changed.prg in the --diff row cost both sides the same)

for cores in all two; do
  if [ $cores = all ]; then PREFIX=""; label="$(nproc) processors"; else PREFIX="taskset -c 0,1"; label="taskset -c 0,1"; fi
  echo "== $label"
  row "harbour dialect in place / cat" sh -c "$TOOL --quiet --dialect=harbour harbour.prg 2>/dev/null; exit 0" :: sh -c "cat harbour.prg; exit 0"
  row "dBase, no switches, in place / cat" sh -c "$TOOL harbour.prg 2>/dev/null; exit 0" :: sh -c "cat harbour.prg; exit 0"
  row "--check / in place" sh -c "$TOOL --check harbour.prg 2>/dev/null; exit 0" :: sh -c "$TOOL --quiet harbour.prg 2>/dev/null; exit 0"
  cp changed.prg changed_in_place.prg
  row "--diff, every line changed / in place" sh -c "cp changed.prg c.prg && $TOOL --diff c.prg; exit 0" :: sh -c "cp changed.prg c.prg && $TOOL --quiet c.prg; exit 0"
  row "tree in one run (default jobs) / cp -rT" sh in_tree.sh :: sh copy_tree.sh
  row "tree in one run (--jobs=1) / cp -rT" sh in_tree.sh --jobs=1 :: sh copy_tree.sh
  if [ -n "${BASELINE:-}" ]; then
    row "harbour dialect / baseline" sh -c "$TOOL --quiet --dialect=harbour harbour.prg 2>/dev/null; exit 0" :: sh -c "$BASELINE --quiet --dialect=harbour harbour.prg 2>/dev/null; exit 0"
    row "--diff, every line changed / baseline" sh -c "cp changed.prg c.prg && $TOOL --diff c.prg; exit 0" :: sh -c "cp changed.prg c.prg && $BASELINE --diff c.prg; exit 0"
    row "tree in one run (default jobs) / baseline" sh in_tree.sh :: sh in_tree_baseline.sh
  fi
done

echo "== peak resident memory (KB)"
cp changed.prg c.prg
echo "  --diff on changed.prg: $(peak_kb "$TOOL" --diff c.prg)"
echo "  harbour dialect: empty $(peak_kb "$TOOL" --quiet --dialect=harbour empty.prg), ${SIZE_MIB} MiB $(cp harbour.prg h.prg && peak_kb "$TOOL" --quiet --dialect=harbour h.prg)"
echo "  dBase: empty $(peak_kb "$TOOL" --quiet empty.prg), ${SIZE_MIB} MiB $(cp harbour.prg h.prg && peak_kb "$TOOL" --quiet h.prg)"
