#!/usr/bin/env bash
# The system calls of one run, watched with strace: each output's temporary file is flushed
# to the disk (fsync or fdatasync) before it is renamed over the output, and the folder is
# flushed after the rename, so that a power cut leaves the old output or the whole new one.
# The outputs exist already, as they do when a clerk converts again.
#   flushed_before_rename.sh BUILD CONVERTER
set -euo pipefail
build=$1
convert=$2

fail() {
  echo "flushed_before_rename: $*" >&2
  exit 1
}

command -v strace >/dev/null || fail "strace is missing (scripts/install-deps.sh installs it)"
if ! strace -qq -o /dev/null true 2>/dev/null; then
  [ -z "${CI:-}" ] || fail "strace cannot trace a program here"
  echo "flushed_before_rename: strace cannot trace a program here (ptrace not allowed); skipped" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/map"
mkdir "$folder"
folder=$(cd "$folder" && pwd -P)  # as strace names it
cp "$build/examples/lonen.xlsx" "$build/examples/28110_GEN_PRINT.xlsx" "$folder/"
"$convert" "$folder/lonen.xlsx" >/dev/null 2>&1 || fail "the first run failed"
# LeakSanitizer cannot work under a tracer and would fail the run; leaks are the plain
# sanitizer runs' business.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -y -o "$work/trace" -e trace=fsync,fdatasync,rename,renameat,renameat2 \
  "$convert" "$folder/lonen.xlsx" >"$work/said" 2>&1 || { cat "$work/said" >&2; fail "the traced run failed"; }

# Per output: whether its temporary file was flushed before the rename, and the folder after.
awk -v folder="$folder" '
  function quoted(line, n,   rest, i, s) {
    rest = line
    for (i = 0; i < n; i++) { s = index(rest, "\""); rest = substr(rest, s + 1); s = index(rest, "\""); rest = substr(rest, s + 1) }
    s = index(rest, "\""); rest = substr(rest, s + 1)
    return substr(rest, 1, index(rest, "\"") - 1)
  }
  # A flush on another thread than the one that writes shows as two lines: begun, then
  # resumed with its result.
  function flush_done(path) {
    flushed[path] = 1
    if (path == folder) for (t in renamed) after[t] = 1
  }
  function pid_of(line) { return line ~ /^[0-9]+ / ? substr(line, 1, index(line, " ") - 1) : "" }
  /(fsync|fdatasync)\([0-9]+</ {
    path = $0; sub(/^[^<]*</, "", path); sub(/>.*$/, "", path)
    if ($0 ~ /<unfinished \.\.\.>$/) { pending[pid_of($0)] = path; next }
    if ($0 ~ / = 0$/) flush_done(path)
    next
  }
  /<\.\.\. (fsync|fdatasync) resumed>/ && / = 0$/ { flush_done(pending[pid_of($0)]); next }
  /rename(at2?)?\(/ && / = 0$/ {
    from = quoted($0, 0); to = quoted($0, 1)
    if (to !~ /\/lonen\.xml$/ && to !~ /\/lonen_GEN_PRINT\.xlsx$/) next
    renamed[to] = 1
    if (!flushed[from]) { print "not flushed before its rename: " from " -> " to; bad = 1 }
  }
  END {
    n = 0
    for (t in renamed) { n++; if (!after[t]) { print "the folder not flushed after the rename to " t; bad = 1 } }
    if (n != 2) { print "expected the declaration and the print workbook renamed into place, saw " n; bad = 1 }
    exit bad
  }' "$work/trace" >&2 || { echo "--- trace:" >&2; cat "$work/trace" >&2; fail "an output is not on the disk before and after its rename"; }
echo "flushed_before_rename: both outputs flushed before their rename, the folder after"
