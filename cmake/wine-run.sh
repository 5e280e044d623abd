#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGUMENT ...]
#
# Runs a Windows program under 64-bit Wine the way the tests need it: in the
# Wine prefix PREFIX (made on the first run, which takes some seconds), with
# no window, no Wine diagnostics on standard error and no offer to install
# Mono or Gecko. The program's exit status is the script's.
set -eu
prefix=$1
shift
wine=$(command -v wine64 || true)
# Debian keeps wine64 out of PATH.
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi
if [ -z "$wine" ]; then
  echo "wine-run.sh: no wine64 (Debian: apt-get install wine64)" >&2
  exit 127
fi
mkdir -p "$prefix"
unset DISPLAY WAYLAND_DISPLAY
WINEPREFIX=$(cd "$prefix" && pwd)
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
# Making the prefix talks on standard error whatever WINEDEBUG says: it is
# made here, quietly, once (runs that start meanwhile wait for it), and
# marked made when it is.
if [ ! -f "$WINEPREFIX/.made" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      touch "$WINEPREFIX/.made"
    fi
  ) 9>"$WINEPREFIX/.making"
fi
exec "$wine" "$@"
