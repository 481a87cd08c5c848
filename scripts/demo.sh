#!/usr/bin/env bash
# Converts a copy of the bundled example in BUILD/demo/ and prints the output paths.
set -euo pipefail
build=${1:-build}
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo"
cp "$build/examples/lonen.xlsx" "$build/examples/28110_GEN_PRINT.xlsx" "$demo/"
"$build/app/fiche28110-convert" "$demo/lonen.xlsx"
