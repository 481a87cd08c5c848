#!/usr/bin/env bash
# Takes a picture of the start window on a virtual X display (needs xvfb) and leaves it in
# BUILD/screenshots/: start_window.png (the window) and screen.png (the whole display).
set -euo pipefail
BUILD=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$BUILD" -G Ninja
cmake --build "$BUILD" --target screenshot_start_window -j 2
mkdir -p "$BUILD/screenshots"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$BUILD/ui/qt/screenshot_start_window" "$BUILD/screenshots/start_window.png" "$BUILD/screenshots/screen.png"
echo "$BUILD/screenshots/start_window.png"
