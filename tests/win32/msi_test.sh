#!/usr/bin/env bash
# The Windows package under Wine: builds the MSI and the ZIP, checks the ZIP's flat layout,
# installs the MSI, converts the bundled example with the installed command and the
# installed print template, compares the declaration with the Linux one, upgrades to a
# later version, uninstalls, and checks that nothing is left behind.
#   msi_test.sh BUILD SOURCE YEAR...
# The years are the build's income years (FICHE_INCOME_YEARS): an input template for each.
set -euo pipefail
build=$1 source=$2
shift 2
years=("$@")
fail() { echo "FOUT: $*" >&2; exit 1; }
[ ${#years[@]} -gt 0 ] || fail "geen inkomstenjaren opgegeven"
templates=(Sjablonen/28110_GEN_PRINT.xlsx)
for year in "${years[@]}"; do templates+=("Sjablonen/Fiche28110_template_$year.xlsx"); done
# A step that prints nothing when it goes well: when it fails, its command, its status and
# what it printed.
quiet() {
  local out status=0
  out=$("$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$* gaf $status:"$'\n'"$out"
}
# Any other command that stops the test names itself.
trap 'echo "FOUT: regel $LINENO: $BASH_COMMAND gaf $?" >&2' ERR

quiet cmake --build "$build" --target windows_package
msi=$(ls "$build"/fiche28110-*-x64.msi)
zip=$(ls "$build"/fiche28110-*-windows.zip)

# The ZIP: one folder, the programs and the guide at its top, the templates beside them.
listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
want=$(printf 'Fiche28110/%s\n' "" Sjablonen/ "${templates[@]}" fiche28110-convert.exe fiche28110.exe handleiding.html |
  sort | tr '\n' ' ')
[ "$listing" = "$want" ] || fail "ZIP bevat: $listing"

export WINEPREFIX=$build/wine-desktop WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8
{ wineserver -k && wineserver -w; } 2>/dev/null || true
[ -f "$WINEPREFIX/system.reg" ] || quiet wineboot -i
installed="$WINEPREFIX/drive_c/Program Files/Fiche28110"
# The Start-menu folder: the common one on Windows, the user's under Wine.
start_menu_folders() { find "$WINEPREFIX/drive_c" -type d -path "*/Start Menu/Programs/Fiche 281.10"; }
# The installed command starts through the build's Wine runner, which starts a program once
# more should Wine fail to start it. msiexec starts through plain wine: it prints nothing even
# when it fails, so the runner would take its own failure for Wine's.
wine_run() { sh "$source/cmake/wine-run.sh" "$WINEPREFIX" "$@"; }
wine msiexec /x "$msi" /qn >/dev/null 2>&1 || true  # what an earlier broken run left

quiet wine msiexec /i "$msi" /qn
for f in fiche28110.exe fiche28110-convert.exe handleiding.html "${templates[@]}"; do
  [ -f "$installed/$f" ] || fail "$f is niet geïnstalleerd"
done
menu=$(start_menu_folders)
[ -n "$menu" ] && [ "$(echo "$menu" | wc -l)" -eq 1 ] || fail "geen map Fiche 281.10 in het startmenu"
for link in "Fiche 281.10.lnk" "Sjablonen.lnk" "Handleiding.lnk"; do
  [ -f "$menu/$link" ] || fail "snelkoppeling $link ontbreekt in het startmenu"
done

# The installed command with the installed print template, as a clerk would copy it.
work=$build/msi-test
rm -rf "$work"
mkdir -p "$work"
cp "$build/examples/lonen.xlsx" "$installed/Sjablonen/28110_GEN_PRINT.xlsx" "$work/"
wine_run "$installed/fiche28110-convert.exe" "$work/lonen.xlsx" >"$work/stdout.txt" 2>"$work/stderr.txt" ||
  fail "het geïnstalleerde commando gaf $? ($(cat "$work/stderr.txt"))"
xml=$work/lonen.xml
lines=$(wc -l <"$xml")
[ "$(grep -c $'\r$' "$xml")" -eq "$lines" ] && [ "$lines" -gt 10 ] || fail "niet elke regel van de XML eindigt op CR LF"
# Equal to the Linux declaration of the example once CR LF is LF; only the creation date differs.
mask='s#<v0011_aanmaakdatum>[0-9-]*</v0011_aanmaakdatum>#<v0011_aanmaakdatum/>#'
diff <(tr -d '\r' <"$xml" | sed "$mask") <(sed "$mask" "$source/tests/data/worked_example.xml") >/dev/null ||
  fail "de XML verschilt van de Linux XML"
[ -f "$work/lonen_GEN_PRINT.xlsx" ] || fail "geen GEN_PRINT bestand"

# A later version replaces this one in place: after removing it, nothing of either is left.
sed 's/ Version="[0-9.]*"/ Version="99.0.0"/' "$build/package/fiche28110.wxs" >"$build/package/later.wxs"
(cd "$build/package" && quiet wixl -a x64 -o "$work/later.msi" later.wxs)
quiet wine msiexec /i "$work/later.msi" /qn
[ -f "$installed/fiche28110.exe" ] || fail "na de upgrade ontbreekt het programma"
quiet wine msiexec /x "$work/later.msi" /qn

[ ! -e "$installed" ] || fail "na het verwijderen blijft over: $(find "$installed" | tr '\n' ' ')"
[ -z "$(start_menu_folders)" ] || fail "na het verwijderen blijft het startmenu over: $(start_menu_folders)"
wineserver -k 2>/dev/null || true
echo "MSI: installeren, omzetten, bijwerken en verwijderen in orde"
