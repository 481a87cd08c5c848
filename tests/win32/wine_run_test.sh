#!/usr/bin/env bash
# cmake/wine-run.sh starts a program once more only when Wine failed to run it (it lost its
# server, or it ended without a word), and at most once; a program's own failure passes
# through untouched. Run against a stand-in `wine` that fails the first LOSE times (with
# Wine's message for a lost server, or silently when HOW is silent), then "runs" the
# program: it prints the prefix and its arguments (nothing when HOW is quiet) and ends
# with STATUS.
#   wine_run_test.sh WINE_RUN_SCRIPT
set -euo pipefail
script=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\nexit 0\n' >"$fake/wineserver"
cat >"$fake/wine" <<'WINE'
#!/bin/sh
n=$(( $(cat "$FAKE/starts") + 1 ))
echo "$n" >"$FAKE/starts"
if [ "$n" -le "$LOSE" ]; then
  [ "$HOW" = silent ] && exit 5
  echo "wine client error:0: recvmsg: Connection reset by peer" >&2
  exit 1
fi
[ "$HOW" = quiet ] && exit "$STATUS"
echo "ran in $WINEPREFIX: $*"
exit "$STATUS"
WINE
chmod +x "$fake/wine" "$fake/wineserver"

failures=0
# check HOW LOSE STATUS EXPECTED_STATUS EXPECTED_STARTS WHAT
check() {
  local how=$1
  shift
  echo 0 >"$fake/starts"
  local status=0 out
  out=$(PATH="$fake:$PATH" FAKE=$fake HOW=$how LOSE=$1 STATUS=$2 sh "$script" /prefix prog.exe a 2>/dev/null) ||
    status=$?
  local starts
  starts=$(cat "$fake/starts")
  if [ "$status" != "$3" ] || [ "$starts" != "$4" ]; then
    echo "FAIL $5: status $status (want $3), started $starts times (want $4)"
    failures=$((failures + 1))
  fi
  if [ "$3" = 0 ] && [ "$how" != quiet ] && [ "$out" != "ran in /prefix: prog.exe a" ]; then
    echo "FAIL $5: output '$out'"
    failures=$((failures + 1))
  fi
}
check server 0 0 0 1 "a program that runs is started once"
check server 1 0 0 2 "a lost server: started once more"
check server 2 0 1 2 "a server lost twice: not a third start"
check silent 1 0 0 2 "a silent failed start: started once more"
check silent 2 0 5 2 "two silent failed starts: not a third start"
check server 0 3 3 1 "the program's own failure: passed on, not retried"
check server 0 1 1 1 "status 1 without Wine's message: not retried"
check quiet 0 0 0 1 "a program that succeeds without a word: not retried"
[ "$failures" = 0 ] && echo "wine-run: all cases pass"
exit "$failures"
