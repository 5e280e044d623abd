#!/bin/bash
# windows_binary_test.sh LINUX_PROGRAM WINDOWS_PROGRAM HOLD_OPEN WINE_RUN PREFIX
#
# The Windows program (marqueth.exe) run under Wine beside the Linux one:
# - the same generated files and the same switch sets give byte-identical
#   files, standard output and exit status on both;
# - a missing file, a read-only file, a file another program holds open
#   (HOLD_OPEN, a Windows program) and a name with non-ASCII letters each
#   give their message and exit status; --diff
#   gives the same diff; a hidden file stays hidden; the harbour dialect
#   gives the same files and messages;
# - a run waits while another holds the lock file, and says so;
# - Ctrl-C in the middle of a run removes indent.xxx and the lock file.
# WINE_RUN is cmake/wine-run.sh, PREFIX its Wine prefix. Exits 77 (skipped,
# with a message) where Wine or the Linux program is missing.
set -u
# Absolute, since the runs happen in scratch directories.
linux=$(realpath -m "$1")
windows=$(realpath -m "$2")
hold_open=$(realpath -m "$3")
wine_run=$(realpath -m "$4")
prefix=$(realpath -m "$5")

if [[ ! -x $linux ]]; then
  echo "windows_binary_test: skipped, no Linux program at $linux (build it first, in build/)"
  exit 77
fi
# File names go to Wine as UTF-8.
export LC_ALL=C.UTF-8
wine_marqueth() { "$wine_run" "$prefix" "$windows" "$@"; }
probe=$(wine_marqueth --version 2>&1)
if [[ $? -eq 127 ]]; then
  echo "windows_binary_test: skipped, Wine cannot run here: $probe"
  exit 77
fi

work=$(mktemp -d /tmp/marqueth-wine.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# ---- Generated files ----
mkdir -p "$work/files"
# Deterministic command files: nested blocks, text blocks, mixed case and
# indentation, blank lines, tabs, high bytes, LF-only and Ctrl-Z endings.
generate() {
  local seed=$1 lines=$2 eol=$3
  awk -v seed="$seed" -v lines="$lines" -v eol="$eol" 'BEGIN {
    srand(seed)
    split("x = 1|? \"Total:\", nTotal|replace name with upper(name)|@ 10,5 say \"Name\" get cName|skip|use orders index ordno|&& a note|* a comment line|store 0 to nCount|do report with nCount", plain, "|")
    split("IF lFound|if x > 1|DO WHILE .NOT. EOF()|do while n < 10|DO CASE|Do Case|TEXT", openers, "|")
    depth = 0
    for (i = 0; i < lines; i++) {
      r = int(rand() * 20)
      lead = substr("\t\t      ", 1, int(rand() * 8))
      if (r < 3 && depth < 8) {
        o = openers[1 + int(rand() * 7)]
        stack[++depth] = o
        printf "%s%s%s", lead, o, eol
        if (o ~ /^[Dd][Oo] [Cc][Aa][Ss][Ee]/) printf "%sCASE n = %d%s", lead, i, eol
        if (o == "TEXT") { printf "  free text, kept as it is: %c%c%s", 130, 225, eol }
      } else if (r < 6 && depth > 0) {
        o = stack[depth--]
        if (o ~ /^[Ii][Ff]/) c = (rand() < 0.5 ? "ENDIF" : "endif")
        else if (o ~ /WHILE|while/) c = (rand() < 0.5 ? "ENDDO" : "enddo")
        else if (o == "TEXT") c = "ENDTEXT"
        else c = "ENDCASE"
        printf "%s%s%s", lead, c, eol
      } else if (r < 7) {
        printf "%s", eol
      } else if (r < 8 && depth > 0 && stack[depth] ~ /^[Ii][Ff]/) {
        printf "%sELSE%s", lead, eol
      } else {
        printf "%s%s%s", lead, plain[1 + int(rand() * 10)], eol
      }
    }
    # Some blocks are left open, for the block problems on standard error.
  }'
}
generate 1 200 $'\r\n' >"$work/files/crlf.prg"
generate 2 300 $'\n' >"$work/files/lf.prg"
generate 3 5000 $'\r\n' >"$work/files/big.prg"
{ generate 4 50 $'\r\n'; printf '\x1a'; } >"$work/files/ctrlz.prg"
printf 'no line end at the end' >"$work/files/unended.prg"
: >"$work/files/empty.prg"
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cp "$source_dir"/fuzz/corpus/*.prg "$source_dir/examples/orders.prg" "$work/files/"
mapfile -t files < <(cd "$work/files" && ls)

# ---- Both programs, the same runs ----
# Each switch set once over all the files, in place, in a copy of them each.
switch_sets=("" "-s" "-l" "-C" "-c" "-b" "+B" "-C -b -l" "-c +B -s")
# One program, `linux` or `windows`, on a fresh copy of the files.
run_side() {
  local side=$1
  shift
  rm -rf "${work:?}/$side"
  cp -r "$work/files" "$work/$side"
  if [[ $side == linux ]]; then
    (cd "$work/$side" && "$linux" "$@" >"$work/$side.out" 2>"$work/$side.err" <"$work/$side.in")
  else
    (cd "$work/$side" && wine_marqueth "$@" >"$work/$side.out" 2>"$work/$side.err" <"$work/$side.in")
  fi
  echo $? >"$work/$side.status"
}
run_both() {
  local what=$1
  shift
  run_side linux "$@"
  run_side windows "$@"
  cmp -s "$work/linux.out" "$work/windows.out" || fail "$what: standard output differs"
  cmp -s "$work/linux.err" "$work/windows.err" || fail "$what: standard error differs"
  cmp -s "$work/linux.status" "$work/windows.status" ||
    fail "$what: exit status $(cat "$work/linux.status") on Linux, $(cat "$work/windows.status") on Windows"
  diff -r "$work/linux" "$work/windows" >/dev/null || fail "$what: the files differ"
}
: >"$work/linux.in"
: >"$work/windows.in"
runs=0
for set in "${switch_sets[@]}"; do
  # shellcheck disable=SC2086
  run_both "in place, switches '$set'" "${files[@]}" $set
  runs=$((runs + 1))
done
# The harbour dialect on the same files (the fuzz corpus has Harbour code),
# with its block problems on standard error. An .editorconfig with "root"
# and no indent_size keeps the Linux program from one above the scratch
# directory; the Windows one reads none.
printf 'root = true\n' >"$work/files/.editorconfig"
for set in "" "-C +B" "--flat-routines --indent=4 -b"; do
  # shellcheck disable=SC2086
  run_both "harbour dialect, '$set'" --dialect=harbour "${files[@]}" $set
  runs=$((runs + 1))
done
run_both "harbour dialect, --check" --dialect=harbour --check "${files[@]}"
# The classic form, one file, and the runs that write results only.
run_both "one file" big.prg -C
run_both "--check" --check "${files[@]}"
cp "$work/files/crlf.prg" "$work/linux.in"
cp "$work/files/crlf.prg" "$work/windows.in"
run_both "the filter" - -C
# --diff on a name with a space: the
# same diff but for the times in its two header lines.
cp "$work/files/crlf.prg" "$work/files/with space.prg"
run_side linux --diff "with space.prg"
run_side windows --diff "with space.prg"
rm "$work/files/with space.prg"
for side in linux windows; do
  sed -E '/^(---|\+\+\+) /s/\t.*//' "$work/$side.out" >"$work/$side.diff"
done
cmp -s "$work/linux.diff" "$work/windows.diff" || fail "--diff: the diffs differ"
grep -q '^--- with space.prg$' "$work/windows.diff" || fail "--diff: no diff from the helper"
cmp -s "$work/linux.status" "$work/windows.status" || fail "--diff: the exit status differs"
runs=$((runs + 5))
# The file leaves blocks open: a long-option run ends with 3 for that.
[[ $(cat "$work/linux.status") == 3 ]] || fail "--diff on Linux did not end with 3: $(cat "$work/linux.err")"
echo "$runs runs of both programs compared"

# ---- Failures, and a name of another language ----
# `expect WHAT STATUS TAIL` checks the last Windows run: its exit status and
# the end of its standard output.
expect() {
  local what=$1 status=$2 tail=$3
  local got_status got_tail
  got_status=$(cat "$work/status")
  # The dot keeps a final line feed from being cut off.
  got_tail=$(tail -c ${#tail} "$work/out" && echo .)
  got_tail=${got_tail%.}
  [[ $got_status == "$status" ]] || fail "$what: exit status $got_status, not $status"
  [[ $got_tail == "$tail" ]] || fail "$what: output ends $(printf %q "$got_tail"), not $(printf %q "$tail")"
}
one_run() {
  (cd "$work/one" && wine_marqueth "$@" >"$work/out" 2>"$work/err")
  echo $? >"$work/status"
}
rm -rf "$work/one"
mkdir "$work/one"
cp "$work/files/crlf.prg" "$work/one/source.prg"

one_run missing.prg
expect "a missing file" 1 $'Cannot open file !\r\n2'

cp "$work/one/source.prg" "$work/before.prg"
chmod a-w "$work/one/source.prg" # Wine shows this as the read-only attribute
one_run source.prg
expect "a read-only file" 1 $'Cannot replace file !\r\n5'
cmp -s "$work/one/source.prg" "$work/before.prg" || fail "a read-only file: it was changed"
chmod u+w "$work/one/source.prg"
rm -f "$work/one/indent.xxx"

# Held open by another program, which lets others read it but not replace it.
(cd "$work/one" && "$wine_run" "$prefix" "$hold_open" source.prg >"$work/held" 2>/dev/null) &
holder=$!
for _ in $(seq 300); do
  [[ -s $work/held ]] && break
  sleep 0.05
done
if [[ -s $work/held ]]; then
  one_run source.prg
  touch "$work/one/source.prg.release"
  wait "$holder"
  expect "a file held open" 1 $'Cannot replace file !\r\n5'
  cmp -s "$work/one/source.prg" "$work/before.prg" || fail "a file held open: it was changed"
  rm -f "$work/one/indent.xxx" "$work/one/source.prg.release"
else
  fail "the holding program did not start"
fi

# A hidden file stays hidden once it is formatted.
cp "$work/files/crlf.prg" "$work/one/hidden.prg"
(cd "$work/one" && "$wine_run" "$prefix" attrib +h hidden.prg >/dev/null 2>&1)
one_run hidden.prg
expect "a hidden file" 0 ''
attributes=$(cd "$work/one" && "$wine_run" "$prefix" attrib hidden.prg 2>/dev/null)
[[ ${attributes:0:12} == *H* ]] || fail "a hidden file: no longer hidden ($attributes)"
cmp -s "$work/one/hidden.prg" "$work/before.prg" && fail "a hidden file: not formatted"
rm "$work/one/hidden.prg"

# Runs in one folder take turns through indent.lck: while another program
# holds it, a run waits, says so, and goes on once it is let go.
: >"$work/one/indent.lck"
rm -f "$work/held" "$work/lock.err"
(cd "$work/one" && "$wine_run" "$prefix" "$hold_open" indent.lck >"$work/held" 2>/dev/null) &
holder=$!
for _ in $(seq 300); do
  [[ -s $work/held ]] && break
  sleep 0.05
done
(cd "$work/one" && wine_marqueth source.prg >"$work/lock.out" 2>"$work/lock.err") &
runner=$!
for _ in $(seq 300); do
  [[ -s $work/lock.err ]] && break
  sleep 0.05
done
cmp -s "$work/one/source.prg" "$work/before.prg" || fail "the lock: the run did not wait"
touch "$work/one/indent.lck.release"
wait "$holder"
wait "$runner"
status=$?
[[ $(head -n 1 "$work/lock.err") == "Waiting for another run in this directory to finish ..." ]] ||
  fail "the lock: standard error is $(printf %q "$(cat "$work/lock.err")")"
[[ $status == 0 ]] || fail "the lock: exit status $status after the wait"
cmp -s "$work/one/source.prg" "$work/before.prg" && fail "the lock: the file was not formatted after the wait"
[[ ! -e $work/one/indent.lck ]] || fail "the lock: indent.lck left behind"
rm -f "$work/one/indent.lck.release"

name=$'M\u00fcller-\u00e6\u00f8\u00e5-\u0416\u0443\u043a.prg'
printf 'if a\r\nx = 1\r\nendif\r\n' >"$work/name-source.prg"
cp "$work/name-source.prg" "$work/one/$name"
one_run "$name"
expect "a non-ASCII name" 0 $'ENDCASE\'s\r\n'
[[ $(cat "$work/one/$name" && echo .) == $'if a\r\n   x = 1\r\nendif\r\n.' ]] || fail "a non-ASCII name: not formatted"
rm -rf "$work/two"
mkdir "$work/two"
cp "$work/name-source.prg" "$work/two/$name"
(cd "$work/two" && "$linux" "$name" >"$work/linux-name.out")
cmp -s "$work/one/$name" "$work/two/$name" || fail "a non-ASCII name: not formatted as on Linux"
cmp -s "$work/out" "$work/linux-name.out" || fail "a non-ASCII name: output differs from Linux"
[[ ! -e $work/one/indent.xxx ]] || fail "indent.xxx left behind"

# Ctrl-C in the middle of a run: Wine hands SIGINT to the console handler
# as CTRL_C_EVENT. The run ends with STATUS_CONTROL_C_EXIT (0xC000013A, seen
# here as 58), the source whole, and neither indent.xxx nor indent.lck left.
rm -rf "$work/three"
mkdir "$work/three"
awk 'BEGIN { for (i = 0; i < 3000000; i++) printf "if a\r\nx = %d\r\nendif\r\n", i }' \
  >"$work/three/big.prg"
cp "$work/three/big.prg" "$work/big-before.prg"
(cd "$work/three" && exec "$wine_run" "$prefix" "$windows" big.prg -s -l >/dev/null 2>&1) &
runner=$!
for _ in $(seq 500); do
  [[ -e $work/three/indent.xxx ]] && break
  sleep 0.01
done
kill -INT "$runner"
wait "$runner"
status=$?
[[ $status == 58 ]] || fail "Ctrl-C: exit status $status, not 58 (did it land mid-run?)"
cmp -s "$work/three/big.prg" "$work/big-before.prg" || fail "Ctrl-C: the source was changed"
[[ ! -e $work/three/indent.xxx && ! -e $work/three/indent.lck ]] || fail "Ctrl-C: left $(ls "$work/three")"
rm -rf "$work/three" "$work/big-before.prg"

if ((failures > 0)); then
  echo "windows_binary_test: $failures failures" >&2
  exit 1
fi
echo "windows_binary_test: all held"
