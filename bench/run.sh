#!/usr/bin/env bash
# make bench: times the headless command on generated workbooks of 10,000, 100,000 and
# 1,048,573 fiche rows against the floors under it: inflating the fiche sheet alone (libzip,
# as the program reads it), and the bytes floor, that inflate plus the build's own deflate
# of the print sheet's XML. It checks every declaration's control
# totals against the generator's own, and has LibreOffice read back every row of the print
# workbook of the 100,000-row run (and tries the largest, within a time limit).
#
# At 100,000 rows each speed path is also switched off in the same run (FICHE28110_PLAIN,
# and a second Release tree built with zlib in place of ISA-L), so that what each saves is
# measured beside the run it is compared with.
#
#   QUICK=1 or BENCH_SKIP_LARGEST=1   leave out the 1,048,573-row workbook
#   BENCH_REPEATS=N                   runs per measurement (default 5; 3 for the largest)
#   BENCH_BUILD=DIR                   the Release tree (default build-bench)
#   BENCH_ZLIB_BUILD=DIR              the Release tree without ISA-L (default build-bench-zlib)
#   BENCH_NO_OFFICE=1                 leave out the LibreOffice checks
#   BENCH_OFFICE_SECONDS=N            time allowed to LibreOffice on the largest (default 900)
#   BENCH_STRAY_ONLY=1                only the workbook with a stray cell in A1048576
#
# The build and every measurement run under /tmp/fiche-build.lock, so nothing else
# compiles on the cores while a run is timed. Generated files stay below the build tree; the largest
# workbook and every output are deleted when measured.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
zlib_build=${BENCH_ZLIB_BUILD:-$root/build-bench-zlib}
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
# The same program with zlib's inflate and deflate in place of ISA-L's.
cmake -S "$root" -B "$zlib_build" -G Ninja -DFICHE_BUILD_GUI=OFF -DFICHE_BUILD_TESTS=OFF -DFICHE_BUILD_BENCH=OFF \
    -DFICHE_ISAL=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$zlib_build" -j 2 --target fiche28110-convert >/dev/null

convert=$build/app/fiche28110-convert
convert_zlib=$zlib_build/app/fiche28110-convert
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
# Prints "ok <seconds>" or what went wrong; SECONDS (default: no limit) bounds the run.
office_check() {
    local workbook=$1 rows=$2 limit=${3:-0} out start status=0
    out=$(mktemp -d)
    start=$(now)
    timeout "$limit" soffice -env:UserInstallation="file://$out/profile" --headless \
        --convert-to "csv:Text - txt - csv (StarCalc):9,34,76" --outdir "$out" "$workbook" >/dev/null 2>&1 || status=$?
    local seconds csv
    csv=$out/$(basename "${workbook%.xlsx}").csv
    seconds=$(printf '%.1f' "$(calc "$(now) - $start")")
    local result
    if (( status == 124 )); then
        result="stopped after ${limit} s"
    else
        result=$(awk -F'\t' -v want="$rows" -v s="$seconds" '
            $7 ~ /^[0-9]+$/ { if ($7 != ++seen) bad = 1 }
            END { print (seen == want && !bad) ? "ok " s : "read back " seen + 0 " lines in " s " s" }' "$csv" 2>/dev/null ||
            echo "no csv after $seconds s")
    fi
    rm -rf "$out"
    echo "$result"
}

# The paths FICHE28110_PLAIN switches off (app/speed_paths.h), and whether this source has
# each: the program reads the value it was given as `speed.NAME` where it takes the path (the
# threads as `threads.NAME`, the same value as the run takes it). A name it does not read is
# measured all the same, and said to be absent.
plain_paths=(scanner copy outputs print)
path_in_source() { grep -rqE "\b(speed|threads)\.$1\b" "$root"/{app,files,input,output,settings,validation,xlsx} 2>/dev/null; }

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
printf '%-9s %7s %7s %7s %7s | %8s %6s %6s %7s %7s | %8s %6s %7s | %s\n' \
    rows floor expat deflate bytes run r/flr r/byt us/row RSS-MB check c/flr RSS-MB totals
declare -a per_row=() path_lines=()
office_largest=""
for rows in "${sizes[@]}"; do
    data=$build/bench-data/$rows
    if [[ ! -f $data/totals.txt || $generate -nt $data/totals.txt ]]; then
        rm -rf "$data"
        "$generate" "$data" "$rows"
    fi
    n=$repeats
    if (( rows > 500000 && ${BENCH_REPEATS:-0} == 0 )); then n=3; fi
    with_paths=$(( rows == 100000 ))

    floors=() expats=() deflates=() zlib6s=() runs=() run_rss=() checks=() check_rss=()
    declare -A off=()
    office=""
    for ((i = 0; i < n; ++i)); do
        floors+=("$("$floor_tool" "$data/lonen.xlsx" | cut -d' ' -f1)")
        expats+=("$("$floor_tool" "$data/lonen.xlsx" --expat | cut -d' ' -f1)")

        read -r wall rss status < <(timed "$convert" "$data/lonen.xlsx")
        if [[ $status != 0 ]]; then echo "bench: conversion of $rows rows ended with status $status" >&2; exit 1; fi
        runs+=("$wall") run_rss+=("$rss")
        if (( i == 0 )); then check_totals "$data/lonen.xml" "$data/totals.txt"; fi
        if (( i == 0 && rows == 100000 )) && [[ -z "${BENCH_NO_OFFICE:-}" ]]; then
            office=$(office_check "$data/lonen_GEN_PRINT.xlsx" "$rows")
            if [[ $office != ok* ]]; then echo "bench: LibreOffice $office of the $rows print lines" >&2; exit 1; fi
        fi
        if (( i == 0 && rows > 500000 )) && [[ -z "${BENCH_NO_OFFICE:-}" ]]; then
            office_largest=$(office_check "$data/lonen_GEN_PRINT.xlsx" "$rows" "${BENCH_OFFICE_SECONDS:-900}")
        fi
        # The print sheet's XML deflated alone: by the build's deflater, and by zlib at
        # libzip's default level, as the save would without the rows deflated on the way.
        read -r own_deflate zlib6 xml_bytes own_bytes zlib_bytes library < <("$floor_tool" "$data/lonen_GEN_PRINT.xlsx" --deflate)
        deflates+=("$own_deflate") zlib6s+=("$zlib6")
        rm -f "$data/lonen.xml" "$data/lonen_GEN_PRINT.xlsx"

        if (( with_paths )); then
            for path in "${plain_paths[@]}" zlib; do
                if [[ $path == zlib ]]; then
                    read -r wall _ status < <(timed "$convert_zlib" "$data/lonen.xlsx")
                else
                    read -r wall _ status < <(timed env FICHE28110_PLAIN="$path" "$convert" "$data/lonen.xlsx")
                fi
                if [[ $status != 0 ]]; then echo "bench: $rows rows with $path off ended with status $status" >&2; exit 1; fi
                if (( i == 0 )); then check_totals "$data/lonen.xml" "$data/totals.txt"; fi
                off[$path]+="$wall "
                rm -f "$data/lonen.xml" "$data/lonen_GEN_PRINT.xlsx"
            done
        fi

        read -r wall rss status < <(timed "$convert" "$data/lonen_fout.xlsx")
        # Status 1 with exactly one error line: the bad cell, found after every row was read.
        if [[ $status != 1 || $(wc -l < "$data/Fische28110_ERROR.txt") != 1 ]]; then
            echo "bench: the workbook with one bad cell gave status $status" >&2; exit 1
        fi
        checks+=("$wall") check_rss+=("$rss")
        rm -f "$data/Fische28110_ERROR.txt"
    done

    floor=$(printf '%s\n' "${floors[@]}" | median)
    expat=$(printf '%s\n' "${expats[@]}" | median)
    deflate=$(printf '%s\n' "${deflates[@]}" | median)
    zlib6=$(printf '%s\n' "${zlib6s[@]}" | median)
    bytes=$(calc "$floor + $deflate")
    run=$(printf '%s\n' "${runs[@]}" | median)
    check=$(printf '%s\n' "${checks[@]}" | median)
    rss=$(printf '%s\n' "${run_rss[@]}" | median)
    crss=$(printf '%s\n' "${check_rss[@]}" | median)
    us=$(calc "$run * 1000000 / $rows")
    per_row+=("$us")
    printf '%-9s %7.3f %7.3f %7.3f %7.3f | %8.3f %6.1f %6.1f %7.2f %7.1f | %8.3f %6.1f %7.1f | %s\n' \
        "$rows" "$floor" "$expat" "$deflate" "$bytes" \
        "$run" "$(calc "$run / $floor")" "$(calc "$run / $bytes")" "$us" "$(calc "$rss / 1024")" \
        "$check" "$(calc "$check / $floor")" "$(calc "$crss / 1024")" \
        "ok${office:+, LibreOffice read every line (${office#ok } s)}"

    if (( with_paths )); then
        saving() { printf '%+.1f%%' "$(calc "($1 - $run) * 100 / $run")"; }
        path_lines+=("speed paths at $rows rows, each switched off in the same run (median of $n):")
        path_lines+=("$(printf '  %-12s %8.3f s  %7s  %s' "(none)" "$run" "" "the run as it is")")
        for path in "${plain_paths[@]}" zlib; do
            # shellcheck disable=SC2086
            t=$(printf '%s\n' ${off[$path]} | median)
            case $path in
                zlib) label=isa-l what="the same source built with FICHE_ISAL=OFF: zlib deflates at level 1" ;;
                *) label=$path what="FICHE28110_PLAIN=$path"
                   if ! path_in_source "$path"; then what+=" (not a switch in this source: nothing is left out)"; fi ;;
            esac
            path_lines+=("$(printf '  %-12s %8.3f s  %7s  %s' "$label" "$t" "$(saving "$t")" "$what")")
        done
        path_lines+=("$(printf '  %-12s %8.3f s  %7s  %s' deflate "$zlib6" \
            "$(printf '%+.1f%%' "$(calc "($zlib6 - $deflate) * 100 / $run")")" \
            "$(printf "a component, not a run: the print sheet's %.1f MB of XML deflated by zlib level 6 (libzip's \
default at save) to %.1f MB, against %s level 1: %.3f s, %.1f MB" "$(calc "$xml_bytes / 1e6")" \
                "$(calc "$zlib_bytes / 1e6")" "$library" "$deflate" "$(calc "$own_bytes / 1e6")")")")
    fi
    unset off

    if (( rows > 500000 )) && [[ -z "${BENCH_KEEP:-}" ]]; then rm -rf "$data"; fi
done
spread=$(printf '%s\n' "${per_row[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", v[NR] / v[1] }')
echo "floor: inflating the fiche sheet alone (libzip)"
echo "expat: the floor through expat with empty handlers"
echo "deflate: the print sheet's XML deflated alone by the build's deflater ($library); bytes: floor + deflate"
echo "run: the whole conversion (r/flr over the floor, r/byt over the bytes floor); check: a workbook whose last"
echo "  row has one bad cell (reading and checks only)"
echo "cost per row, largest over smallest: $spread"
if [[ -n $office_largest ]]; then
    case $office_largest in
        ok*) echo "LibreOffice read every print line of the largest run back (${office_largest#ok } s)" ;;
        *) echo "LibreOffice and the largest print workbook: $office_largest (not counted against the run)" ;;
    esac
fi
printf '%s\n' "${path_lines[@]}"
