#!/usr/bin/env bash
# Validates declarations against the administration's schema for one income year with
# its length facets restored, with xmllint. Needs nothing but the XML files, so it checks
# declarations made on any platform.
#
#   schema_check.sh SCHEMA XML...
#
# Exit status 0 when every file is valid, 1 when one is not (or the schema is missing
# while CI is set), 77 when the schema is missing outside CI (a skipped test).
set -euo pipefail
schema=$1
shift
if [ ! -s "$schema" ]; then
  if [ -n "${CI:-}" ]; then
    echo "schema_check: schema $schema is missing; CI needs shared/belcotax-xsd beside the clone" >&2
    exit 1
  fi
  echo "schema_check: schema $schema is missing; check skipped" >&2
  exit 77
fi
command -v xmllint >/dev/null || { echo "schema_check: xmllint missing (scripts/install-deps.sh)" >&2; exit 1; }
[ $# -gt 0 ] || { echo "schema_check: no XML file given" >&2; exit 1; }
xmllint --noout --schema "$schema" "$@" || exit 1
