#!/usr/bin/env bash
# The command itself, end to end, in a folder with a non-ASCII name: the bundled example
# converts (with a settings file that turns the log on), and the empty input template gives
# the error report, and so does the example in a strict run (--strikt), with the log saying
# so and the example's two wrong check digits. The declaration, the report and the log end
# every line the platform's
# way (CR LF on Windows, LF elsewhere; the last line too, never CR CR LF) and start
# without a byte-order mark; the log names the folder in UTF-8; the command prints the
# output paths in UTF-8; the declaration validates against the schema.
#   end_to_end_run.sh BUILD crlf|lf SCHEMA CONVERTER...  (the converter with what runs it)
set -euo pipefail
build=$1
ends=$2
schema=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name='Lönen été'
folder="$work/$name"
mkdir "$folder"
cp "$build/examples/lonen.xlsx" "$build/examples/28110_GEN_PRINT.xlsx" "$folder/"
printf '[LOGLEVEL]\nlevel = DEBUG\n' >"$folder/Fiche28110.ini"

fail() {
  echo "end_to_end_run: $*" >&2
  exit 1
}

# Every line of FILE ends as the platform ends it, and the file starts without a BOM.
check_line_ends() {
  local file=$1 lines crlf crcr
  [ -s "$file" ] || fail "$file is empty or missing"
  [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" != efbbbf ] || fail "$file starts with a BOM"
  lines=$(tr -cd '\n' <"$file" | wc -c)
  crlf=$(grep -c $'\r$' "$file" || true)
  crcr=$(grep -c $'\r\r$' "$file" || true)
  [ "$(tail -c 1 "$file" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "$file: the last line has no line end"
  [ "$crcr" -eq 0 ] || fail "$file: $crcr lines end in CR CR LF"
  if [ "$ends" = crlf ]; then
    [ "$crlf" -eq "$lines" ] || fail "$file: $((lines - crlf)) of $lines lines end in a bare LF"
  else
    [ "$(tr -cd '\r' <"$file" | wc -c)" -eq 0 ] || fail "$file holds a CR"
  fi
}

status=0
out=$("$@" "$folder/lonen.xlsx") || status=$?
[ "$status" -eq 0 ] || fail "the example gave status $status"
grep -qF "$name/lonen.xml" <<<"$out" || fail "the printed paths lack the folder's name in UTF-8: $out"
grep -qF "$name/lonen_GEN_PRINT.xlsx" <<<"$out" || fail "the printed paths lack the print workbook: $out"
check_line_ends "$folder/lonen.xml"
check_line_ends "$folder/Fiche28110_log.txt"
grep -qF "$name" "$folder/Fiche28110_log.txt" || fail "the log does not name the folder in UTF-8"
bash "$(dirname "$0")/../support/schema_check.sh" "$schema" "$folder/lonen.xml"

cp "$build/templates/Fiche28110_template_2023.xlsx" "$folder/leeg.xlsx"
status=0
"$@" "$folder/leeg.xlsx" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the empty template gave status $status, not 1"
check_line_ends "$folder/Fische28110_ERROR.txt"
grep -q "verplicht veld" "$folder/Fische28110_ERROR.txt" || fail "the report lacks its lines"

# The strict run refuses the example for exactly its two numbers, and writes nothing.
rm -f "$folder/lonen.xml" "$folder/lonen_GEN_PRINT.xlsx"
status=0
"$@" --strikt "$folder/lonen.xlsx" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the example in a strict run gave status $status, not 1"
check_line_ends "$folder/Fische28110_ERROR.txt"
[ "$(grep -c '(strikte controle)' "$folder/Fische28110_ERROR.txt")" -eq 2 ] ||
  fail "the strict run's report is not the example's two lines: $(cat "$folder/Fische28110_ERROR.txt")"
grep -q "^Blad Algemeen: cel:C14 value: 0412345678 " "$folder/Fische28110_ERROR.txt" || fail "no line for C14"
grep -q "controle  >>>>>>>>>>>>>>>>>>>> strikt" "$folder/Fiche28110_log.txt" || fail "the log does not say the run is strict"
[ ! -e "$folder/lonen.xml" ] && [ ! -e "$folder/lonen_GEN_PRINT.xlsx" ] || fail "the strict run wrote an output"
