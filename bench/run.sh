#!/usr/bin/env bash
# Whole-run benchmark of marqueth: builds a Release tree in build-bench/,
# makes generated dBase files in a tmpfs, and measures
#   - wall time of marqueth against "cat FILE > OUT" on the same file, in
#     alternating pairs, as the median ratio of the pairs;
#   - peak resident memory for an empty file, the large file and one long line;
#   - how the time grows with the size of the file;
#   - the formatter's throughput inside the process (Google Benchmark);
#   - where the time goes: a profile of the same binary without switches and
#     with "-C +B -b" (perf where it counts instructions, else callgrind on a
#     10 MiB file, plus a perf cpu-clock profile where perf can sample).
# Usage, from the repository root: bash bench/run.sh
# PAIRS (default 11), GROWTH_PAIRS (21, for the size check), STARTUP_PAIRS
# (200), SIZE_MIB (100), MICRO (1: run the Google Benchmark) and PROFILE
# (1: profile) can be set in the environment.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build-bench
PAIRS=${PAIRS:-11}
STARTUP_PAIRS=${STARTUP_PAIRS:-200}
SIZE_MIB=${SIZE_MIB:-100}
QUARTER_MIB=$((SIZE_MIB / 4))
LINE_MIB=$((SIZE_MIB / 2))
GROWTH_PAIRS=${GROWTH_PAIRS:-21}
MICRO=${MICRO:-1}
PROFILE=${PROFILE:-1}
TOP=${TOP:-15}

echo "== build (Release, MARQUETH_BENCH=ON) in build-bench/"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARQUETH_BENCH=ON \
  -DMARQUETH_TESTS=OFF >/dev/null
cmake --build "$BUILD" >/dev/null

TOOL=$BUILD/marqueth
GENERATE=$BUILD/bench/generate
TIMER=$BUILD/bench/pair_timer
CAT=$(command -v cat)

WORK=$(mktemp -d /dev/shm/marqueth-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
# The tool writes indent.xxx in the current directory; the tmpfs keeps the
# rename on one file system and the disk out of the figures.
cd "$WORK"

echo "== machine"
echo "cores (nproc): $(nproc)"
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /cpu: /' || true
echo "kernel: $(uname -r)"
echo "cat: $($CAT --version | head -1)"
# Others change src/ while benchmarks run: name the code that was measured.
echo "commit: $(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)," \
  "src/ fingerprint: $(cd "$ROOT" && find src -type f | sort | xargs cat | sha256sum | cut -c1-12)"
echo "work directory: $WORK ($(df -h --output=fstype "$WORK" | tail -1 | tr -d ' '))"

echo "== generating files"
"$GENERATE" --seed 1 "${SIZE_MIB}M" large.prg
"$GENERATE" --seed 1 "${QUARTER_MIB}M" quarter.prg
"$GENERATE" --seed 1 --long-line "${LINE_MIB}M" line.prg
printf '? "Hello"\r\n' >one.prg
: >empty.prg
cp large.prg none.prg
cp large.prg upper_blocks_drop.prg
cp large.prg screen_numbers.prg
ls -l large.prg quarter.prg line.prg one.prg | awk '{printf "  %-20s %12d bytes\n", $9, $5}'

# measure NAME PAIRS FILE SWITCHES...: one pair_timer run against cat, one
# table row. The timer's untimed first run brings the file to its stable
# form, so that every timed run reads the same text.
ROWS=()
measure() {
  local name=$1 pairs=$2 file=$3
  shift 3
  local result
  result=$("$TIMER" --pairs "$pairs" --warmup 1 --a-stdout /dev/null --b-stdout "$WORK/cat.out" \
    -- "$TOOL" "$file" "$@" :: "$CAT" "$file")
  local size
  size=$(stat -c %s "$file")
  ROWS+=("$name|$size|$result")
}

echo "== timing against cat ($PAIRS pairs; $STARTUP_PAIRS for the one-line file)"
measure "no switches" "$PAIRS" none.prg
measure "-C +B -b" "$PAIRS" upper_blocks_drop.prg -C +B -b
measure "-s -l (stdout /dev/null)" "$PAIRS" screen_numbers.prg -s -l
measure "one ${LINE_MIB} MiB line" "$PAIRS" line.prg
measure "one-line file (start-up)" "$STARTUP_PAIRS" one.prg

target_of() {
  case $1 in
    "no switches") echo 1.6 ;;
    "-C +B -b") echo 2.0 ;;
    "one-line file (start-up)") echo 1.0 ;;
    *) echo - ;;
  esac
}

echo
echo "ratio: median over the pairs of marqueth's time / cat's; best_ratio: shortest over shortest."
echo "The target is judged on the median ratio."
printf '%-26s %10s %5s %11s %8s %7s %13s %9s %7s %4s\n' case bytes pairs marqueth_ms cat_ms ratio \
  "min..max" best_ratio target met
for row in "${ROWS[@]}"; do
  IFS='|' read -r name size result <<<"$row"
  read -r pairs tool_ns cat_ns ratio low high tool_best cat_best <<<"$result"
  target=$(target_of "$name")
  met=-
  if [ "$target" != - ]; then
    met=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t) ? "yes" : "NO" }')
    target="<=${target}x"
  fi
  printf '%-26s %10d %5d %11.3f %8.3f %6.2fx %13s %8.2fx %7s %4s\n' "$name" "$size" "$pairs" \
    "$(awk -v n="$tool_ns" 'BEGIN { print n / 1e6 }')" "$(awk -v n="$cat_ns" 'BEGIN { print n / 1e6 }')" \
    "$ratio" "${low}..${high}" "$(awk -v a="$tool_best" -v b="$cat_best" 'BEGIN { print a / b }')" \
    "$target" "$met"
done

echo
echo "== peak memory (maximum resident set size) and CPU time of one run"
# peak_kib FILE SWITCHES...: runs the tool once under /usr/bin/time, or
# under the timer's own wait when /usr/bin/time is missing.
run_measured() {
  local file=$1
  shift
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v "$TOOL" "$file" "$@" >/dev/null 2>time.txt
    awk -F': ' '/Maximum resident set size/ { rss = $2 }
                /User time/ { user = $2 } /System time/ { sys = $2 }
                END { print rss, user, sys }' time.txt
  else
    echo "0 0 0"
  fi
}
printf '%-28s %11s %12s %8s %8s\n' file bytes max_rss_kib user_s sys_s
MIN_RSS=
MAX_RSS=
for pair in "empty file:empty.prg" "${SIZE_MIB} MiB file:none.prg" "${LINE_MIB} MiB line:line.prg" \
  "${SIZE_MIB} MiB, -C +B -b:upper_blocks_drop.prg"; do
  label=${pair%%:*}
  file=${pair#*:}
  case $file in
    upper_blocks_drop.prg) read -r rss user sys <<<"$(run_measured "$file" -C +B -b)" ;;
    *) read -r rss user sys <<<"$(run_measured "$file")" ;;
  esac
  printf '%-28s %11d %12d %8s %8s\n' "$label" "$(stat -c %s "$file")" "$rss" "$user" "$sys"
  if [ "$file" != upper_blocks_drop.prg ]; then
    if [ -z "$MIN_RSS" ] || [ "$rss" -lt "$MIN_RSS" ]; then MIN_RSS=$rss; fi
    if [ -z "$MAX_RSS" ] || [ "$rss" -gt "$MAX_RSS" ]; then MAX_RSS=$rss; fi
  fi
done
SPREAD=$((MAX_RSS - MIN_RSS))
printf 'spread over empty / %s MiB / %s MiB line: %d KiB (target <= 2048 KiB): %s\n' \
  "$SIZE_MIB" "$LINE_MIB" "$SPREAD" "$([ "$SPREAD" -le 2048 ] && echo met || echo NOT met)"

echo
echo "== growth with size (no switches, $GROWTH_PAIRS pairs of ${SIZE_MIB} MiB against ${QUARTER_MIB} MiB)"
result=$("$TIMER" --pairs "$GROWTH_PAIRS" --warmup 1 -- "$TOOL" none.prg :: "$TOOL" quarter.prg)
read -r pairs large_ns quarter_ns ratio low high large_best quarter_best <<<"$result"
large_bytes=$(stat -c %s none.prg)
quarter_bytes=$(stat -c %s quarter.prg)
awk -v lb="$large_bytes" -v qb="$quarter_bytes" -v ln="$large_ns" -v qn="$quarter_ns" \
  -v r="$ratio" -v lo="$low" -v hi="$high" -v lbest="$large_best" -v qbest="$quarter_best" 'BEGIN {
    expected = lb / qb
    printf "%-12s %11s %12s %10s\n", "file", "bytes", "median_ms", "MiB/s"
    printf "%-12s %11d %12.3f %10.1f\n", "large", lb, ln / 1e6, lb / 1048576 / (ln / 1e9)
    printf "%-12s %11d %12.3f %10.1f\n", "quarter", qb, qn / 1e6, qb / 1048576 / (qn / 1e9)
    best = lbest / qbest
    printf "median time ratio %.3f (pairs %s..%s), best-time ratio %.3f, size ratio %.3f\n",
      r, lo, hi, best, expected
    printf "time/size: median %.3f, best %.3f -> %s\n", r / expected, best / expected,
      (r / expected >= 0.9 && r / expected <= 1.1) ? "linear (median within 10%)" : "NOT linear by the median"
  }'

if [ "$MICRO" = 1 ]; then
  echo
  echo "== formatter inside the process (Google Benchmark, 16 MiB of generated text)"
  "$BUILD/bench/format_benchmark" --benchmark_min_time=0.5 2>&1 | grep -E '^(BM_|Benchmark|-)'
fi

# top_symbols REPORT_COMMAND...: the first TOP rows of a function profile.
top_symbols() {
  # awk rather than head: the report is read to its end, so no SIGPIPE.
  "$@" 2>/dev/null | grep -E '^ *[0-9][0-9,.]*%? ' | awk -v n="$TOP" 'NR <= n' |
    sed -E 's/\((marqueth|std)::[^)]*\)//g; s/ \[[^]]*\]$//' | cut -c1-120
}

if [ "$PROFILE" = 1 ]; then
  echo
  echo "== profile of build-bench/marqueth (function level; inlined helpers count in their caller)"
  "$GENERATE" --seed 1 10M profile_none.prg
  cp profile_none.prg profile_upper.prg
  "$TOOL" profile_none.prg >/dev/null
  "$TOOL" profile_upper.prg -C +B -b >/dev/null
  if command -v perf >/dev/null &&
    perf stat -e instructions true 2>&1 | grep -Eq '^ *[0-9][0-9,.]* +instructions'; then
    for variant in none upper; do
      switches=()
      if [ "$variant" = upper ]; then switches=(-C +B -b); fi
      echo "-- perf, instructions, ${switches[*]:-no switches}," \
        "$(stat -c %s "profile_$variant.prg") bytes"
      perf record -q -e instructions -o "perf_$variant.data" "$TOOL" "profile_$variant.prg" \
        "${switches[@]}" >/dev/null 2>&1
      top_symbols perf report -i "perf_$variant.data" --no-children --sort sym --stdio
    done
  elif command -v valgrind >/dev/null; then
    for variant in none upper; do
      switches=()
      if [ "$variant" = upper ]; then switches=(-C +B -b); fi
      echo "-- callgrind, instructions (Ir), ${switches[*]:-no switches}," \
        "$(stat -c %s "profile_$variant.prg") bytes"
      valgrind --tool=callgrind --callgrind-out-file="callgrind_$variant.out" \
        "$TOOL" "profile_$variant.prg" "${switches[@]}" >/dev/null 2>&1
      top_symbols callgrind_annotate "callgrind_$variant.out"
    done
  fi
  # Sampling by time shows the kernel's share too, which instruction counts
  # of the process leave out.
  if command -v perf >/dev/null && perf record -q -e cpu-clock -o probe.data true >/dev/null 2>&1
  then
    for variant in none upper; do
      switches=()
      file=none.prg
      if [ "$variant" = upper ]; then
        switches=(-C +B -b)
        file=upper_blocks_drop.prg
      fi
      echo "-- perf, cpu-clock samples, ${switches[*]:-no switches}, $(stat -c %s "$file") bytes"
      perf record -q -F 10000 -e cpu-clock -o "clock_$variant.data" "$TOOL" "$file" \
        "${switches[@]}" >/dev/null 2>&1
      perf report -i "clock_$variant.data" --no-children --sort dso --stdio 2>/dev/null |
        awk '/^ *[0-9.]+%/ && shown++ < 3 { printf "   %s %s", $1, $2 } END { print "" }'
      top_symbols perf report -i "clock_$variant.data" --no-children --sort sym --stdio
    done
  fi
fi
