#!/usr/bin/env bash
# Builds the Debian package from the finished build, unpacks it into a scratch root (no
# installation needed) and converts the bundled example with the unpacked command and the
# shipped print template.
#
#   package_test.sh CPACK BUILD WITH_WINDOW(0|1) SCHEMA YEAR...
# The years are the build's income years (FICHE_INCOME_YEARS): an input template for each.
set -euo pipefail
cpack=$1
build=$2
with_window=$3
schema=$4
shift 4
years=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "package_test: $*" >&2; exit 1; }
[ ${#years[@]} -gt 0 ] || fail "no income years given"

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

# dpkg-shlibdeps must have found the shared libraries the programs load.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libzip libre2 libexpat; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
expected=(
  usr/bin/fiche28110-convert
  usr/share/fiche28110/28110_GEN_PRINT.xlsx
  usr/share/doc/fiche28110/handleiding.md
  usr/share/doc/fiche28110/startvenster.png
  usr/share/doc/fiche28110/sjabloon-rijksregisternummer.png
)
for year in "${years[@]}"; do
  expected+=("usr/share/fiche28110/Fiche28110_template_$year.xlsx")
done
if [ "$with_window" = 1 ]; then
  expected+=(usr/bin/fiche28110 usr/share/applications/fiche28110.desktop
             usr/share/icons/hicolor/64x64/apps/fiche28110.png)
fi
# Every picture the guide shows lies beside it.
while read -r picture; do
  expected+=("usr/share/doc/fiche28110/$picture")
done < <(grep -o '](\([^)]*\.png\))' "$root/usr/share/doc/fiche28110/handleiding.md" | sed 's/^](\(.*\))$/\1/')
for f in "${expected[@]}"; do [ -s "$root/$f" ] || fail "missing in the package: $f"; done

if [ "$with_window" = 1 ]; then
  desktop-file-validate "$root/usr/share/applications/fiche28110.desktop" || fail "desktop entry not valid"
  # The icon theme wants a 64 x 64 PNG in the 64x64 folder: signature, then IHDR width and height.
  header=$(od -An -tx1 -N24 "$root/usr/share/icons/hicolor/64x64/apps/fiche28110.png" | tr -d ' \n')
  [ "$header" = "89504e470d0a1a0a0000000d4948445200000040""00000040" ] || fail "icon is no 64 x 64 PNG: $header"
fi

work="$scratch/work"
mkdir -p "$work"
cp "$build/examples/lonen.xlsx" "$work/"
cp "$root/usr/share/fiche28110/28110_GEN_PRINT.xlsx" "$work/"
status=0
"$root/usr/bin/fiche28110-convert" "$work/lonen.xlsx" >"$scratch/out" 2>"$scratch/err" || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/err" >&2; fail "fiche28110-convert exited with $status"; }
[ -s "$work/lonen.xml" ] || fail "no declaration written"
[ -s "$work/lonen_GEN_PRINT.xlsx" ] || fail "no print workbook written"
printf '%s\n%s\n' "$work/lonen.xml" "$work/lonen_GEN_PRINT.xlsx" | cmp -s - "$scratch/out" ||
  fail "unexpected output: $(cat "$scratch/out")"
grep -q '<Fiche28110>' "$work/lonen.xml" || fail "declaration without fiche records"
status=0
bash "$(dirname "$0")/../support/schema_check.sh" "$schema" "$work/lonen.xml" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "declaration does not match the 2023 schema"
echo "package_test: $(basename "$deb") installs and converts"
