#!/bin/sh
# Runs one Windows program under Wine, in the Wine prefix given first: the build's
# generators, test discovery and every test of the Windows build go through here.
#
# The prefix's wineserver is asked to stay 30 s after its last program has ended. With
# Wine's default of 3 s, a program that starts just as the server of the one before shuts
# down loses its connection ("wine client error:0: recvmsg: Connection reset by peer") and
# fails without having run.
#
# A program is started once more, and only once, when Wine failed to run it: Wine reported
# that it lost its server, or the start failed without a word on either stream (seen once
# in CI, 0.02 s into a test program that always prints before it can fail). Any other
# failure is the program's own and is passed on as it is, and so is a second failure.
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

# Starts a server when none runs; when one does, this one exits at once.
keep_server() { wineserver -p30 >/dev/null 2>&1; }

keep_server

out=$(mktemp) || exit 2
errors=$(mktemp) || exit 2
trap 'rm -f "$out" "$errors"' EXIT
wine "$@" >"$out" 2>"$errors"
status=$?
cat "$out"
cat "$errors" >&2
if [ "$status" -ne 0 ]; then
  if grep -q '^wine client error' "$errors"; then
    why="Wine lost its server before the program ran"
  elif [ ! -s "$out" ] && [ ! -s "$errors" ]; then
    why="Wine ended with status $status before the program printed anything"
  fi
  if [ -n "${why-}" ]; then
    echo "wine-run: $why; starting it once more" >&2
    sleep 1  # a server that was going away has gone by then
    keep_server
    wine "$@"
    status=$?
  fi
fi
exit "$status"
