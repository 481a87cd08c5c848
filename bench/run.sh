#!/usr/bin/env bash
# make bench: times the headless command on generated workbooks of 10,000, 100,000 and
# 1,048,573 fiche rows against the floor under it (inflating the fiche sheet alone, with
# zlib as before and with the build's own inflater), checks every declaration's control
# totals against the generator's own, and has LibreOffice read back every row of the
# print workbook of the 100,000-row run.
#
#   QUICK=1 or BENCH_SKIP_LARGEST=1   leave out the 1,048,573-row workbook
#   BENCH_REPEATS=N                   runs per measurement (default 5; 3 for the largest)
#   BENCH_BUILD=DIR                   the Release tree (default build-bench)
#   BENCH_NO_OFFICE=1                 leave out the LibreOffice check
#   BENCH_STRAY_ONLY=1                only the workbook with a stray cell in A1048576
#
# The build and every measurement run under /tmp/fiche-build.lock, so nothing else
# compiles on the cores while a run is timed. Generated files stay below the build tree; the largest
# workbook and every output are deleted when measured.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
repeats=${BENCH_REPEATS:-5}
lock=/tmp/fiche-build.lock
sizes=(10000 100000 1048573)
if [[ -n "${QUICK:-}" || -n "${BENCH_SKIP_LARGEST:-}" ]]; then sizes=(10000 100000); fi

# LibreOffice reads the print workbook back. It is large, so only the benchmark installs
# it, not scripts/install-deps.sh.
office_package=libreoffice-calc-nogui
if [[ -z "${BENCH_LOCK_HELD:-}" && -z "${BENCH_NO_OFFICE:-}" ]] && ! command -v soffice >/dev/null; then
    if [[ $(id -u) -ne 0 ]]; then
        echo "bench: soffice ontbreekt; installeer $office_package als root, of zet BENCH_NO_OFFICE=1" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$office_package" >/dev/null
fi

# The whole benchmark holds the lock once: taken per command, another user of the lock
# could slip in between the runs.
if [[ -z "${BENCH_LOCK_HELD:-}" ]]; then
    exec env BENCH_LOCK_HELD=1 flock "$lock" bash "$0" "$@"
fi

cmake -S "$root" -B "$build" -G Ninja -DFICHE_BUILD_GUI=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target fiche28110-convert make_bench_workbook inflate_floor >/dev/null

convert=$build/app/fiche28110-convert
generate=$build/bench/make_bench_workbook
floor_tool=$build/bench/inflate_floor

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }
calc() { awk "BEGIN { print $* }"; }

# Runs the command once; prints "<wall seconds> <peak RSS in KB> <status>".
timed() {
    local rss_file status start end
    rss_file=$(mktemp)
    start=$(now)
    set +e
    /usr/bin/time -f "%M" -o "$rss_file" "$@" >/dev/null 2>&1
    status=$?
    set -e
    end=$(now)
    echo "$(calc "$end - $start") $(tail -n 1 "$rss_file") $status"
    rm -f "$rss_file"
}

# The closing record `name` of a declaration (read from its end: the file can be GBs).
closing() { tail -c 4096 "$1" | sed -n "s:.*<$2>\(.*\)</$2>.*:\1:p"; }

check_totals() {
    local xml=$1 totals=$2 name want got
    for name in r8010_aantalrecords r8011_controletotaal r8012_controletotaal r8013_totaalvoorheffingen; do
        want=$(awk -v n="$name" '$1 == n { print $2 }' "$totals")
        got=$(closing "$xml" "$name")
        if [[ "$want" != "$got" ]]; then
            echo "bench: $name is $got in $xml, the generator expects $want" >&2
            return 1
        fi
    done
}

# LibreOffice opens the print workbook and writes its first sheet as tab-separated text:
# every print line must come back, with its sequence number (column G) 1 to ROWS in order.
office_check() {
    local workbook=$1 rows=$2 out
    out=$(mktemp -d)
    soffice -env:UserInstallation="file://$out/profile" --headless \
        --convert-to "csv:Text - txt - csv (StarCalc):9,34,76" --outdir "$out" "$workbook" >/dev/null 2>&1 || true
    local csv=$out/$(basename "${workbook%.xlsx}").csv
    local result
    result=$(awk -F'\t' -v want="$rows" '
        $7 ~ /^[0-9]+$/ { if ($7 != ++seen) bad = 1 }
        END { print (seen == want && !bad) ? "ok" : "read back " seen " lines" }' "$csv" 2>/dev/null || echo "no csv")
    rm -rf "$out"
    echo "$result"
}

# The bundled example with one stray character in A1048576: the 1,048,570 empty rows
# between must give a short report, not seven lines each.
stray=$build/bench-data/stray
if [[ ! -f $stray/lonen.xlsx || $generate -nt $stray/lonen.xlsx ]]; then
    rm -rf "$stray"
    "$generate" "$stray" stray
fi
strays=()
for ((i = 0; i < repeats; ++i)); do
    read -r wall rss status < <(timed "$convert" "$stray/lonen.xlsx")
    report_bytes=$(stat -c %s "$stray/Fische28110_ERROR.txt" 2>/dev/null || echo 0)
    if [[ $status != 1 ]] || (( report_bytes >= 1048576 )) ||
        ! grep -q '^Blad Fische28110: rijen 6 tot 1048575 zijn leeg: ' "$stray/Fische28110_ERROR.txt"; then
        echo "bench: the stray cell gave status $status and a report of $report_bytes bytes in ${wall} s" >&2
        exit 1
    fi
    strays+=("$wall")
    rm -f "$stray/Fische28110_ERROR.txt"
done
printf 'stray cell in A1048576: %.3f s, report of %s bytes, RSS %.1f MB\n' \
    "$(printf '%s\n' "${strays[@]}" | median)" "$report_bytes" "$(calc "$rss / 1024")"
if [[ -n "${BENCH_STRAY_ONLY:-}" ]]; then exit 0; fi

printf '%s\n' "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), \
$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo) RAM"
printf '%-9s %8s %8s %8s | %8s %6s %7s %7s | %8s %6s %7s | %s\n' \
    rows floor own expat run ratio us/row RSS-MB check ratio RSS-MB totals
declare -a per_row=()
for rows in "${sizes[@]}"; do
    data=$build/bench-data/$rows
    if [[ ! -f $data/totals.txt || $generate -nt $data/totals.txt ]]; then
        rm -rf "$data"
        "$generate" "$data" "$rows"
    fi
    n=$repeats
    if (( rows > 500000 && ${BENCH_REPEATS:-0} == 0 )); then n=3; fi

    floors=() owns=() expats=() runs=() run_rss=() checks=() check_rss=()
    office=""
    for ((i = 0; i < n; ++i)); do
        floors+=("$("$floor_tool" "$data/lonen.xlsx" | cut -d' ' -f1)")
        read -r seconds _ _ library < <("$floor_tool" "$data/lonen.xlsx" --raw)
        owns+=("$seconds")
        expats+=("$("$floor_tool" "$data/lonen.xlsx" --expat | cut -d' ' -f1)")

        read -r wall rss status < <(timed "$convert" "$data/lonen.xlsx")
        if [[ $status != 0 ]]; then echo "bench: conversion of $rows rows ended with status $status" >&2; exit 1; fi
        runs+=("$wall") run_rss+=("$rss")
        if (( i == 0 )); then check_totals "$data/lonen.xml" "$data/totals.txt"; fi
        if (( i == 0 && rows == 100000 )) && [[ -z "${BENCH_NO_OFFICE:-}" ]]; then
            office=$(office_check "$data/lonen_GEN_PRINT.xlsx" "$rows")
            if [[ $office != ok ]]; then echo "bench: LibreOffice $office of the $rows print lines" >&2; exit 1; fi
        fi
        rm -f "$data/lonen.xml" "$data/lonen_GEN_PRINT.xlsx"

        read -r wall rss status < <(timed "$convert" "$data/lonen_fout.xlsx")
        # Status 1 with exactly one error line: the bad cell, found after every row was read.
        if [[ $status != 1 || $(wc -l < "$data/Fische28110_ERROR.txt") != 1 ]]; then
            echo "bench: the workbook with one bad cell gave status $status" >&2; exit 1
        fi
        checks+=("$wall") check_rss+=("$rss")
        rm -f "$data/Fische28110_ERROR.txt"
    done

    floor=$(printf '%s\n' "${floors[@]}" | median)
    own=$(printf '%s\n' "${owns[@]}" | median)
    expat=$(printf '%s\n' "${expats[@]}" | median)
    run=$(printf '%s\n' "${runs[@]}" | median)
    check=$(printf '%s\n' "${checks[@]}" | median)
    rss=$(printf '%s\n' "${run_rss[@]}" | median)
    crss=$(printf '%s\n' "${check_rss[@]}" | median)
    us=$(calc "$run * 1000000 / $rows")
    per_row+=("$us")
    printf '%-9s %8.3f %8.3f %8.3f | %8.3f %6.1f %7.2f %7.1f | %8.3f %6.1f %7.1f | %s\n' "$rows" "$floor" "$own" "$expat" \
        "$run" "$(calc "$run / $floor")" "$us" "$(calc "$rss / 1024")" \
        "$check" "$(calc "$check / $floor")" "$(calc "$crss / 1024")" "ok${office:+, LibreOffice read every line}"

    if (( rows > 500000 )) && [[ -z "${BENCH_KEEP:-}" ]]; then rm -rf "$data"; fi
done
spread=$(printf '%s\n' "${per_row[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", v[NR] / v[1] }')
echo "floor: inflating the fiche sheet alone (zlib); own: the same with the build's inflater ($library) and CRC"
echo "expat: the floor through expat with empty handlers"
echo "run: the whole conversion; check: a workbook whose last row has one bad cell (reading and checks only)"
echo "cost per row, largest over smallest: $spread"
