#!/usr/bin/env bash
# What reading the house style costs on a tree of files in one run: the
# instructions (callgrind) of the harbour dialect formatting every .prg file
# under the directories given, in place (on copies), with --check and with
# --diff, each with the style read from the files and with every aspect
# stated, so that nothing is read. A file whose style is another than the
# one stated is formatted twice: the share of such files, and of their
# bytes, is printed too. BASELINE=path/to/another/marqueth adds a row of
# that program formatting the same tree in place (with no --jobs, which an
# older build may not know): this build's run with the style read against a
# build that read none.
#
# Usage, from the repository root:
#   bash bench/style_reading.sh DIR [DIR ...]
# Nothing is fetched: the directories are the caller's; any path with
# hbformat in it is left out. BIN (default: a Release build in
# build-bench-style/) is the program measured.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: bash bench/style_reading.sh DIR [DIR ...]" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
if [ -z "${BIN:-}" ]; then
  BUILD=$ROOT/build-bench-style
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARQUETH_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j4 --target marqueth >/dev/null
  BIN=$BUILD/marqueth
fi
BIN=$(readlink -f "$BIN")
if [ -n "${BASELINE:-}" ]; then BASELINE=$(readlink -f "$BASELINE"); fi

WORK=$(mktemp -d /dev/shm/marqueth-style.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/tree"
index=0
for dir in "$@"; do
  index=$((index + 1))
  (cd "$dir" && find . -iname '*.prg' ! -path '*hbformat*' -print0 | tar --null -cf - -T -) |
    (mkdir -p "$WORK/tree/$index" && cd "$WORK/tree/$index" && tar xf -)
done
(cd "$WORK/tree" && find . -type f | sort > "$WORK/list")

# Every aspect of the default style, as --show-style prints it, so that a
# run with these reads nothing.
STATED="--indent=3 --indent-routines --indent-style=space --tab-width=8 --return-column=body
  --case-column=opener --declaration-column=body --closer-column=body --comment-column=code
  --directive-column=zero --conditional-code=flat --section-column=members --endclass-column=class
  --line-columns=place --body-offset=step --for-offset=step --case-offset=step --else-offset=0
  --minority-step=none --command-blocks=none"

# instructions [OPTIONS ...]: one run of BIN over fresh copies of the tree.
instructions() {
  program_instructions "$BIN" --jobs=1 "$@"
}

# program_instructions PROGRAM [OPTIONS ...]
program_instructions() {
  local program=$1
  shift
  rm -rf "$WORK/run" && cp -r "$WORK/tree" "$WORK/run"
  # --check and --diff end with 1 where a file would change.
  (cd "$WORK/run" &&
    xargs -a "$WORK/list" -d '\n' valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      "$program" --dialect=harbour --quiet "$@" >/dev/null 2>"$WORK/callgrind" || true)
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$WORK/callgrind" | awk '{ total += $1 } END { printf "%.0f\n", total }'
}

echo "files: $(wc -l < "$WORK/list")"
default=$(cd "$WORK/tree" && xargs -a "$WORK/list" -d '\n' "$BIN" --dialect=harbour --show-style \
  2>/dev/null | grep -c -- ": $(echo $STATED)$" || true)
echo "files in the default style (formatted once): $default"
printf '%-10s %16s %16s %8s\n' run read stated more
for mode in "" --check --diff; do
  # shellcheck disable=SC2086
  read_count=$(instructions $mode)
  # shellcheck disable=SC2086
  stated_count=$(instructions $mode $STATED)
  awk -v m="${mode:-in place}" -v r="$read_count" -v s="$stated_count" \
    'BEGIN { printf "%-10s %16.0f %16.0f %7.1f%%\n", m, r, s, 100 * (r - s) / s }'
done
if [ -n "${BASELINE:-}" ]; then
  read_count=$(instructions)
  baseline_count=$(program_instructions "$BASELINE")
  printf '%-10s %16s %16s %8s\n' run read baseline more
  awk -v r="$read_count" -v b="$baseline_count" \
    'BEGIN { printf "%-10s %16.0f %16.0f %7.1f%%\n", "in place", r, b, 100 * (r - b) / b }'
fi
