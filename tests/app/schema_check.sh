#!/usr/bin/env bash
# Converts the bundled example (income 2023) and validates the declaration against the tax
# administration's schema for its year, with its length facets restored.
#   schema_check.sh BUILD SCHEMA CONVERTER...   (the converter with what runs it, e.g. wine)
set -euo pipefail
build=$1
schema=$2
shift 2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/examples/lonen.xlsx" "$build/examples/28110_GEN_PRINT.xlsx" "$work/"
fail() { echo "schema_check: $*" >&2; exit 1; }
status=0
"$@" "$work/lonen.xlsx" >/dev/null || status=$?
[ "$status" -eq 0 ] || fail "converting the example gave status $status"
grep -q '<Fiche28110>' "$work/lonen.xml" || fail "the declaration holds no fiche record"
exec bash "$here/../support/schema_check.sh" "$schema" "$work/lonen.xml"
