#!/usr/bin/env bash
# Takes a picture of the Windows start window under Wine on a virtual X display, for the
# guide: docs/startvenster-windows.png (and BUILD/screenshots/startvenster-windows.png).
#   screenshot-windows.sh [BUILD]      (BUILD: the Windows build tree, default build-windows)
# Wine has no Times New Roman; the prefix of the picture maps it to Nimbus Roman (from
# fonts-urw-base35), which has the same widths, so the texts stand where Windows puts them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build-windows}")
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || {
    echo "screenshot-windows: $tool missing (apt-get install xvfb xauth xdotool imagemagick)" >&2
    exit 1
  }
done
export WINEPREFIX=$build/wine-screenshot WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
out=$build/screenshots
mkdir -p "$out"
wineserver -k 2>/dev/null || true
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wine reg add "HKCU\\Software\\Wine\\Fonts\\Replacements" /v "Times New Roman" /d "Nimbus Roman" /f >/dev/null 2>&1
  fi
  wine "$1" &
  for try in $(seq 1 100); do
    id=$(xdotool search --name "^Korvalin Excel -> XML$" 2>/dev/null | head -1) && [ -n "$id" ] && break
    sleep 0.2
  done
  sleep 2  # let it paint
  import -window "$id" "$2"
  wineserver -k' screenshot "$build/app/fiche28110.exe" "$out/startvenster-windows.png"
cp "$out/startvenster-windows.png" "$here/docs/startvenster-windows.png"
echo "$here/docs/startvenster-windows.png"
