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
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
if [ -z "$wine" ]; then
  echo "wine-run.sh: no wine64 (Debian: apt-get install wine64)" >&2
  exit 127
fi
mkdir -p "$prefix"
unset DISPLAY WAYLAND_DISPLAY
WINEPREFIX=$(cd "$prefix" && pwd) WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  exec "$wine" "$@"
