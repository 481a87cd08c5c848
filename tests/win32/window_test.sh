#!/usr/bin/env bash
# One scenario of the window program under Wine on a virtual X display:
#   window_test.sh BUILD DRIVER PROGRAM SCENARIO
# The folder of the chosen file is made here; drive_window does the clicking and checking.
set -uo pipefail
build=$1 driver=$2 program=$3 scenario=$4

if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
  echo "overgeslagen: xvfb-run of xauth ontbreekt (scripts/install-windows-deps.sh installeert ze)"
  exit 77
fi

# A prefix of these tests' own: its wineserver is stopped before each test, which must not
# hit the unit tests running under the build's prefix at the same time.
export WINEPREFIX=$build/wine-desktop WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8
work=$build/window-tests/$scenario
rm -rf "$work"
mkdir -p "$work"
file=
case $scenario in
  wrong_extension)
    : >"$work/lonen.txt"
    file=$work/lonen.txt ;;
  no_template)
    cp "$build/examples/lonen.xlsx" "$work/"
    file=$work/lonen.xlsx ;;
  full_run)
    # A folder name outside ASCII, as a clerk's may be.
    mkdir -p "$work/Lönen été"
    cp "$build/examples/lonen.xlsx" "$build/examples/28110_GEN_PRINT.xlsx" "$work/Lönen été/"
    file="$work/Lönen été/lonen.xlsx" ;;
esac

# A wineserver started without a display would keep the windows off the virtual screen:
# the one left is stopped, and waited for, before the display starts. The driver starts
# through the build's Wine runner, which starts it once more should Wine fail to start it.
wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
wine_run=$(dirname "$0")/../../cmake/wine-run.sh
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  exec sh "$0" "$WINEPREFIX" "$@"' "$wine_run" "$driver" "$program" "$scenario" ${file:+"$file"}
status=$?
wineserver -k 2>/dev/null
exit $status
