#!/bin/sh
# Runs one Windows program under Wine, in the Wine prefix given first: the build's
# generators, test discovery and every test of the Windows build go through here.
#
# The prefix's wineserver is asked to stay 30 s after its last program has ended. With
# Wine's default of 3 s, a program that starts just as the server of the one before shuts
# down loses its connection ("wine client error:0: recvmsg: Connection reset by peer") and
# fails without having run. Should Wine still lose its server that way, the program is
# started once more; any other failure is the program's own and is passed on as it is.
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

# Starts a server when none runs; when one does, this one exits at once.
wineserver -p30 >/dev/null 2>&1

errors=$(mktemp) || exit 2
trap 'rm -f "$errors"' EXIT
wine "$@" 2>"$errors"
status=$?
if [ "$status" -ne 0 ] && grep -q '^wine client error' "$errors"; then
  cat "$errors" >&2
  echo "wine-run: Wine lost its server before the program ran; starting it once more" >&2
  wine "$@"
  status=$?
else
  cat "$errors" >&2
fi
exit "$status"
