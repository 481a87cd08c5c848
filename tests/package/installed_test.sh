#!/usr/bin/env bash
# The Debian package as its users meet it: installed with `apt-get install ./….deb`, its
# command converts the bundled example with the installed print template, the declaration
# is the worked example's, and removing the package takes its files away. It installs and
# removes a package, so it runs as root on a machine that is thrown away afterwards: CI's
# bare root (scripts/ci-bare-root.sh), after `make package`.
#   installed_test.sh BUILD
set -euo pipefail
build=$(realpath "${1:-build}")
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_test: $*" >&2; exit 1; }
# apt-get with its output kept back, shown when it fails.
apt_get() {
  local status=0
  DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@" >"$work/apt.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$work/apt.log" >&2; fail "apt-get $* gave $status"; }
}

debs=("$build"/fiche28110_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $build (make package), found: ${debs[*]}"
apt_get install "${debs[0]}"
[ "$(command -v fiche28110-convert)" = /usr/bin/fiche28110-convert ] || fail "fiche28110-convert is not on the PATH"

cp "$build/examples/lonen.xlsx" /usr/share/fiche28110/28110_GEN_PRINT.xlsx "$work/"
status=0
fiche28110-convert "$work/lonen.xlsx" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "fiche28110-convert gave $status"; }
printf '%s\n%s\n' "$work/lonen.xml" "$work/lonen_GEN_PRINT.xlsx" | cmp -s - "$work/out" ||
  fail "unexpected output: $(cat "$work/out")"
# The worked example's declaration; only the creation date differs from run to run.
mask='s#<v0011_aanmaakdatum>[0-9-]*</v0011_aanmaakdatum>#<v0011_aanmaakdatum/>#'
diff <(sed "$mask" "$work/lonen.xml") <(sed "$mask" "$source/tests/data/worked_example.xml") >&2 ||
  fail "the declaration differs from tests/data/worked_example.xml"
[ "$(head -c 2 "$work/lonen_GEN_PRINT.xlsx")" = PK ] || fail "the print workbook is no workbook"

apt_get purge fiche28110
for f in /usr/bin/fiche28110-convert /usr/bin/fiche28110 /usr/share/fiche28110 /usr/share/doc/fiche28110; do
  [ ! -e "$f" ] || fail "$f is left after removing the package"
done
echo "installed_test: $(basename "${debs[0]}") installs with apt-get, converts the example and is removed"
