#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: the seed corpus is written first, then every
# target grows its own corpus in BUILD/fuzz-corpus/<target> and keeps an input that breaks
# it in BUILD/fuzz-artifacts/<target>/. Such an input belongs under fuzz/regressions/<target>/
# once the fault is fixed, where the tests replay it.
#   fuzz/run.sh BUILD SECONDS [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_workbook fuzz_run fuzz_template fuzz_settings)

"$build/fuzz/make_fuzz_seeds" "$build/fuzz-seeds"
status=0
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target/
  log=$build/fuzz-$target.log
  dictionary=$here/xlsx.dict
  [ "$target" != fuzz_settings ] || dictionary=$here/settings.dict
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: $seconds s"
  if ! "$build/fuzz/$target" "$corpus" "$build/fuzz-seeds/$target" -dict="$dictionary" \
      -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$artifacts" -print_final_stats=1 2>"$log"; then
    status=1
    echo "$target: an input broke it; see $artifacts and $log"
  fi
  grep -E '^(stat::number_of_executed_units|Done )' "$log" || true
done
exit $status
