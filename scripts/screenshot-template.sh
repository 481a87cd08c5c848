#!/usr/bin/env bash
# The guide's picture of the template with a wrong national number coloured:
# docs/sjabloon-rijksregisternummer.png, made by LibreOffice Calc headless from the built
# template (scripts/screenshot_template.py) and turned from PDF into PNG by pdftoppm.
set -euo pipefail
BUILD=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-packages.sh" screenshot-template poppler-utils
cmake -S "$here" -B "$BUILD" -G Ninja
cmake --build "$BUILD" --target templates -j 2
mkdir -p "$BUILD/screenshots"
/usr/bin/python3 "$here/scripts/screenshot_template.py" "$BUILD/templates/Fiche28110_template_2023.xlsx" \
  "$BUILD/screenshots/sjabloon-rijksregisternummer.pdf"
pdftoppm -png -r 110 -singlefile "$BUILD/screenshots/sjabloon-rijksregisternummer.pdf" \
  "$BUILD/screenshots/sjabloon-rijksregisternummer"
cp "$BUILD/screenshots/sjabloon-rijksregisternummer.png" "$here/docs/sjabloon-rijksregisternummer.png"
echo "$here/docs/sjabloon-rijksregisternummer.png"
