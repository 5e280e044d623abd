#!/usr/bin/env bash
# Fault sweep: runs marqueth once for every file-related system call it
# makes on a realistic command file, each time with that one call failing
# (strace -e inject), and checks what is left:
#   - the source holds either all of the original text or all of the
#     formatted text, never nothing, a cut-short text or a mix;
#   - original text: exit status 1 and a failure message on standard output;
#   - exit status 0: the formatted text;
#   - nothing beside the source but possibly indent.xxx; after "Cannot write
#     temp file" or "Cannot read file" not even that, and after "Cannot
#     replace file" indent.xxx holds the formatted text.
# The calls include the owner's fchown, the fsync of the directory after the
# rename and the checks just before it. A second round makes the final
# rename fail with EXDEV, so that every call of the copy across file systems
# is failed in turn as well. A third fails every call of the filter ("-"):
# its standard output must be the formatted text or the input, byte for byte.
#
# Usage: fault_sweep.sh [path to marqueth]   (exit 77: cannot run here)
set -u

binary=${1:-build/marqueth}
if [[ ! -x $binary ]]; then
  echo "fault_sweep: no marqueth binary at '$binary'" >&2
  exit 2
fi
binary=$(realpath "$binary")

if ! command -v strace >/dev/null 2>&1; then
  echo "fault_sweep: skipped, strace is not installed"
  exit 77
fi

# Leak checking at exit needs ptrace for itself, which strace holds; the
# last setting wins, so it stays off whatever the caller set.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d "${TMPDIR:-/tmp}/marqueth-fault-sweep-XXXXXX")
trap 'rm -rf "$work"' EXIT
run_dir=$work/run
mkdir "$run_dir"

# --- The source: nested blocks of every kind, ragged leading blanks, CR LF,
# a TEXT block, and one line of more than 512 KiB so that reading and writing
# each take several calls, the reader thread reads the file and the writer
# thread writes it.
make_source() {
  local i pad
  local pads=("" "  " "	" "     " " 	 " "        ")
  for ((i = 0; i < 40; ++i)); do
    pad=${pads[i % ${#pads[@]}]}
    printf '%s* section %d\r\n' "$pad" "$i"
    printf '%sif cnt > %d\r\n' "$pad" "$i"
    printf '%sdo while .not. eof()\r\n' "${pads[(i + 1) % 6]}"
    printf '%sstore %d to nval\r\n' "${pads[(i + 2) % 6]}" "$i"
    printf '%sdo case\r\n' "${pads[(i + 3) % 6]}"
    printf '%scase nval = 1\r\n' "${pads[(i + 4) % 6]}"
    printf '%s@ 5,10 say "one"\r\n' "${pads[(i + 5) % 6]}"
    printf '%sotherwise\r\n' "$pad"
    printf '%sskip\r\n' "$pad"
    printf '%sendcase\r\n' "${pads[(i + 1) % 6]}"
    printf '%senddo\r\n' "${pads[(i + 2) % 6]}"
    printf '%selse\r\n' "${pads[(i + 3) % 6]}"
    printf '\r\n'
    printf '%stext\r\n' "$pad"
    printf '   Report page %d\r\n' "$i"
    printf '%sendtext\r\n' "$pad"
    printf '%sendif\r\n' "${pads[(i + 4) % 6]}"
    if ((i == 20)); then
      printf '   if len(big) > 0\r\n      store "'
      head -c 600000 /dev/zero | tr '\0' 'q'
      printf '" to big\r\n   endif\r\n'
    fi
  done
  printf 'return'
}
make_source >"$work/original.prg"

cp "$work/original.prg" "$run_dir/copy.prg"
(cd "$run_dir" && "$binary" copy.prg >"$work/clean.out")
clean_status=$?
if ((clean_status != 0)) || cmp -s "$work/original.prg" "$run_dir/copy.prg"; then
  echo "fault_sweep: the clean run failed (status $clean_status) or changed nothing" >&2
  exit 1
fi
cp "$run_dir/copy.prg" "$work/expected.prg"
rm -f "$run_dir/copy.prg"

# The program's own first call: everything before it is the loader's or the
# runtime's, so the sweep counts from there.
MARKER='rt_sigaction(SIGPIPE, {sa_handler=SIG_IGN'

# Prints "before after" for `call` in strace log `log`: how many calls came
# before the first line that starts with `marker` and how many after it.
count_calls() {
  local log=$1 call=$2 marker=${3:-$MARKER}
  awk -v call="$call" -v marker="$marker" '
    { sub(/^[0-9]+ +/, "") }
    index($0, marker) == 1 { started = 1 }
    index($0, call "(") == 1 { if (started) after++; else before++ }
    END { printf "%d %d\n", before, after }' "$log"
}

# strace must be able to trace and to inject here (ptrace may be refused).
cp "$work/original.prg" "$run_dir/copy.prg"
(cd "$run_dir" && strace -f -qq -o "$work/probe.log" -e trace=rename \
  -e inject=rename:error=EIO "$binary" copy.prg >/dev/null 2>"$work/probe.err")
if ! grep -q 'INJECTED' "$work/probe.log" 2>/dev/null; then
  echo "fault_sweep: skipped, strace cannot inject faults here: $(head -c 200 "$work/probe.err")"
  exit 77
fi
rm -rf "$run_dir"
mkdir "$run_dir"

total_runs=0
outside_runs=0
failures=0

report() {
  echo "FAIL [$1]: $2" >&2
  failures=$((failures + 1))
}

# One run with the given strace arguments; `label` names it, `call` is the
# call being failed.
run_one() {
  local label=$1 call=$2
  shift 2
  rm -rf "$run_dir"
  mkdir "$run_dir"
  cp "$work/original.prg" "$run_dir/copy.prg"
  (cd "$run_dir" && strace -f -qq -o "$work/run.log" "$@" "$binary" copy.prg "${switches[@]}" \
    >"$work/run.out" 2>"$work/run.err")
  local status=$?
  total_runs=$((total_runs + 1))

  # Where the fault landed: in the program, or before it started.
  local inside=1
  local marker_line injected_line
  marker_line=$(grep -n -F "$MARKER" "$work/run.log" | head -1 | cut -d: -f1)
  injected_line=$(grep -n '(INJECTED)' "$work/run.log" | head -1 | cut -d: -f1)
  if [[ -z $injected_line || -z $marker_line ]] || ((injected_line < marker_line)); then
    inside=0
    outside_runs=$((outside_runs + 1))
  fi

  local source_state
  if [[ ! -e $run_dir/copy.prg ]]; then
    source_state=missing
  elif cmp -s "$run_dir/copy.prg" "$work/original.prg"; then
    source_state=original
  elif cmp -s "$run_dir/copy.prg" "$work/expected.prg"; then
    source_state=formatted
  else
    source_state="damaged ($(stat -c %s "$run_dir/copy.prg") bytes)"
  fi

  local stray
  stray=$(cd "$run_dir" && ls -A | grep -v -x -e copy.prg -e indent.xxx)
  [[ -z $stray ]] || report "$label" "left beside the source: $stray"

  case $source_state in
    original)
      if ((inside)); then
        ((status == 1)) || report "$label" "source untouched but exit status $status"
        grep -a -q -E '^Cannot (write temp |read |replace |open temp |open )file !' "$work/run.out" ||
          report "$label" "source untouched but no failure message"
      fi
      ;;
    formatted)
      ((status == 0)) || report "$label" "source formatted but exit status $status"
      ;;
    *)
      report "$label" "source $source_state, exit status $status"
      ;;
  esac
  if grep -a -q -E '^Cannot (write temp|read) file !' "$work/run.out" &&
    [[ $call != unlink && -e $run_dir/indent.xxx ]]; then
    report "$label" "indent.xxx left behind after a failed write or read"
  fi
  if grep -a -q '^Cannot replace file !' "$work/run.out" &&
    ! cmp -s "$run_dir/indent.xxx" "$work/expected.prg"; then
    report "$label" "formatted text not kept in indent.xxx after a failed replace"
  fi
}

CALLS=(openat read pread64 write pwrite64 close fsync rename unlink fchown fchmod flock newfstatat fcntl)

# strace counts the calls of each thread apart, so "when=N" fails the Nth
# call of every thread: a call is swept only where one thread makes all of
# it after the program's start, as the reader thread makes every pread64 and
# the writer thread every pwrite64.
threads_making() {
  local log=$1 call=$2
  awk -v call="$call" -v marker="$MARKER" '
    { pid = $1; line = $0; sub(/^[0-9]+ +/, "", line) }
    index(line, marker) == 1 { started = 1 }
    started && index(line, call "(") == 1 { seen[pid] = 1 }
    END { n = 0; for (p in seen) n++; print n }' "$log"
}

# Whether `call` is made at least twice after the start, by one thread, and
# not by the main one (the first in the log).
made_by_a_thread_of_its_own() {
  local log=$1 call=$2 calls
  read -r _ calls < <(count_calls "$log" "$call")
  ((calls >= 2)) && [[ $(threads_making "$log" "$call") == 1 ]] &&
    [[ $(awk 'NR == 1 { print $1 }' "$log") != $(awk -v call="$call" -v marker="$MARKER" '
      { pid = $1; line = $0; sub(/^[0-9]+ +/, "", line) }
      index(line, marker) == 1 { started = 1 }
      started && index(line, call "(") == 1 { print pid; exit }' "$log") ]]
}

# Errors to inject into `call`.
errors_for() {
  case $1 in
    write | pwrite64) echo "EIO ENOSPC EINTR" ;;
    fsync) echo "EIO ENOSPC" ;;
    read | pread64 | flock) echo "EIO EINTR" ;;
    *) echo "EIO" ;;
  esac
}

# Round 1: every call of a plain run, and of a run in screen mode, where the
# formatted text goes to standard output too, in writes between those of the
# file.
switches=()
for mode in plain screen; do
  [[ $mode == screen ]] && switches=(-s)
  cp "$work/original.prg" "$run_dir/copy.prg"
  (cd "$run_dir" && strace -f -qq -o "$work/count.log" "$binary" copy.prg "${switches[@]}" \
    >/dev/null)
  # The text goes to the file in several writes, made by the writer thread
  # while the next part is formatted, and the source is read in several
  # reads by the reader thread while the part before is formatted.
  if ! made_by_a_thread_of_its_own "$work/count.log" pwrite64; then
    report "$mode" "the file was not written in several writes by the writer thread"
  fi
  if ! made_by_a_thread_of_its_own "$work/count.log" pread64; then
    report "$mode" "the source was not read in several reads by the reader thread"
  fi
  for call in "${CALLS[@]}"; do
    read -r before after < <(count_calls "$work/count.log" "$call")
    threads=$(threads_making "$work/count.log" "$call")
    if ((threads > 1)); then
      report "$mode:$call" "made by $threads threads, so one injection would fail several calls"
      continue
    fi
    for error in $(errors_for "$call"); do
      for ((n = 1; n <= after; ++n)); do
        run_one "$mode:$call#$n=$error" "$call" -e trace="$call,rt_sigaction" \
          -e inject="$call:error=$error:when=$((before + n))"
      done
    done
  done
done
switches=()

# Round 2: the first rename fails with EXDEV, so the text is copied beside
# the source; then every call of that copy is failed in turn.
read -r rename_before _ < <(count_calls "$work/count.log" rename)
exdev="rename:error=EXDEV:when=$((rename_before + 1))"
rm -rf "$run_dir"
mkdir "$run_dir"
cp "$work/original.prg" "$run_dir/copy.prg"
(cd "$run_dir" && strace -f -qq -o "$work/count2.log" -e inject="$exdev" "$binary" copy.prg \
  >/dev/null)
if ! cmp -s "$run_dir/copy.prg" "$work/expected.prg" || [[ -e $run_dir/indent.xxx ]]; then
  report "exdev" "a rename failing with EXDEV did not end in a copy into place"
fi
for call in openat read write pwrite64 close fsync unlink fchown fchmod newfstatat; do
  # Only the calls of the copy, after the rename that failed, are new here.
  read -r before after < <(count_calls "$work/count2.log" "$call" 'rename("indent.xxx"')
  for ((n = 1; n <= after; ++n)); do
    run_one "exdev+$call#$n=EIO" "$call" -e trace="$call,rename,rt_sigaction" \
      -e inject="$exdev" -e inject="$call:error=EIO:when=$((before + n))"
  done
done
# Both renames fail: the copy beside the source must go again.
run_one "exdev-always" rename -e trace=rename,rt_sigaction -e inject=rename:error=EXDEV

# Round 3: the filter. Every call of "marqueth -" fails in turn; standard
# output must then hold the formatted text (status 0) or the input byte for
# byte (status 4, the filter's own for a text it could not format), whatever
# failed: the memory files, their writes, reads and rewinds. Only a write to
# standard output itself may leave it short, and then the status is 4.
(cd "$run_dir" && "$binary" - <"$work/original.prg" >"$work/filtered.prg")
(cd "$run_dir" && strace -f -qq -y -o "$work/count3.log" "$binary" - <"$work/original.prg" \
  >/dev/null)
for call in memfd_create read pread64 write lseek close; do
  read -r before after < <(count_calls "$work/count3.log" "$call")
  for error in $(errors_for "$call"); do
    [[ $call == memfd_create ]] && error=EMFILE
    for ((n = 1; n <= after; ++n)); do
      label="filter:$call#$n=$error"
      (cd "$run_dir" && strace -f -qq -y -o "$work/run.log" -e trace="$call,rt_sigaction" \
        -e inject="$call:error=$error:when=$((before + n))" "$binary" - \
        <"$work/original.prg" >"$work/run.out" 2>"$work/run.err")
      status=$?
      total_runs=$((total_runs + 1))
      if ((status == 0)) && cmp -s "$work/run.out" "$work/filtered.prg"; then
        continue
      elif ((status == 4)) && cmp -s "$work/run.out" "$work/original.prg"; then
        continue
      elif ((status == 4)) && grep -q "^[0-9]* *write(1<.*(INJECTED)" "$work/run.log"; then
        continue
      fi
      report "$label" "standard output is neither the formatted text nor the input" \
        "($(stat -c %s "$work/run.out") bytes, status $status): $(head -c 200 "$work/run.err")"
    done
    [[ $call == memfd_create ]] && break
  done
done

if ((outside_runs > 0)); then
  echo "fault_sweep: $outside_runs runs failed a call outside the program itself" \
    "(loader or runtime); only the source and the directory were checked for them"
fi
if ((failures > 0)); then
  echo "fault_sweep: $failures invariant violations in $total_runs injected runs" >&2
  exit 1
fi
echo "$total_runs injected runs, all invariants held"
