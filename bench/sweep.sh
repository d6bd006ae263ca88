#!/usr/bin/env bash
# The spacing sweep: times torvex2-cli's make and make --compact on 16 MB files with one changed
# byte in every 2, 3, 4, 8, 20, 64 and 256, and with changes at random (5% of the bytes), beside
# the floor (reading both files and comparing them), and gives each figure as a multiple of it.
#   bench/sweep.sh [BUILD_DIR]   BUILD_DIR defaults to build/ at the top of the tree; a new one is
#                                configured as a Release build. RUNS=n sets the runs per figure (9).
# The durable floor reads and compares as the floor does and also writes as many bytes as make's
# patch holds to a new file, flushes it, renames it into place and flushes the folder, as make
# does with its patch; make is also given as a multiple of it, and make --compact as a multiple
# of the durable floor for its own, smaller patch. The commands take turns run by
# run, so that a machine busy for a while slows all of them alike. The files go to $TMPDIR
# (/tmp); TMPDIR=/dev/shm measures on tmpfs.
set -euo pipefail
shopt -s inherit_errexit

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath -m "${1:-$root/build}")
runs=${RUNS:-9}
workloads=(every2 every3 every4 every8 every20 every64 every256 random5)
compact_aim=5
peak_aim_kb=8192

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --parallel 4 \
    --target torvex2-cli torvex2-bench-workloads torvex2-bench-compare torvex2-bench-measure >/dev/null

cli=$build/cli/torvex2-cli
measure=$build/bench/torvex2-bench-measure
compare=$build/bench/torvex2-bench-compare

work=$(mktemp -d "${TMPDIR:-/tmp}/torvex2-sweep.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/torvex2-bench-workloads" "$work"
original=$work/original

# "<median ms> <peak KB>" of the times in the named file, one "<ms> <KB>" a line.
median_and_peak() {
    sort -g "$1" | awk '{ t[NR] = $1; if ($2 > peak) peak = $2 } END { print t[int((NR + 1) / 2)], peak }'
}

printf '%-9s %9s %9s %6s %9s %6s %9s %6s %9s %6s %9s %11s %11s  %s\n' workload "floor ms" "make ms" ratio \
    "durable" ratio "compact" ratio "durable" ratio "peak RSS" "make bytes" "compact" aims
for workload in "${workloads[@]}"; do
    current=$work/$workload
    for layout in plain compact; do
        options=()
        [ $layout = compact ] && options=(--compact)
        "$cli" make "${options[@]}" "$current" "$original" "$work/$layout.ips" >/dev/null
        cp "$original" "$work/target"
        "$cli" apply "$work/target" "$work/$layout.ips" >/dev/null
        cmp -s "$work/target" "$current" || {
            echo "the $layout patch of $workload does not give back $workload" >&2
            exit 1
        }
    done
    make_bytes=$(stat -c %s "$work/plain.ips")
    compact_bytes=$(stat -c %s "$work/compact.ips")
    : >"$work/floor.times"
    : >"$work/durable.times"
    : >"$work/compact-durable.times"
    : >"$work/make.times"
    : >"$work/compact.times"
    for ((run = 0; run < runs; run++)); do
        "$measure" "$work/result" "$compare" "$current" "$original" >/dev/null
        cat "$work/result" >>"$work/floor.times"
        rm -f "$work/scratch.out"
        "$measure" "$work/result" "$compare" "$current" "$original" "$work/scratch.out" "$make_bytes" >/dev/null
        cat "$work/result" >>"$work/durable.times"
        rm -f "$work/scratch.out"
        "$measure" "$work/result" "$compare" "$current" "$original" "$work/scratch.out" "$compact_bytes" >/dev/null
        cat "$work/result" >>"$work/compact-durable.times"
        rm -f "$work/scratch.ips"
        "$measure" "$work/result" "$cli" make "$current" "$original" "$work/scratch.ips" >/dev/null
        cat "$work/result" >>"$work/make.times"
        rm -f "$work/scratch.ips"
        "$measure" "$work/result" "$cli" make --compact "$current" "$original" "$work/scratch.ips" >/dev/null
        cat "$work/result" >>"$work/compact.times"
    done
    read -r floor _ < <(median_and_peak "$work/floor.times")
    read -r durable _ < <(median_and_peak "$work/durable.times")
    read -r compact_durable _ < <(median_and_peak "$work/compact-durable.times")
    read -r make make_kb < <(median_and_peak "$work/make.times")
    read -r compact compact_kb < <(median_and_peak "$work/compact.times")
    awk -v w="$workload" -v floor="$floor" -v durable="$durable" -v make="$make" -v compact="$compact" \
        -v compact_durable="$compact_durable" \
        -v make_kb="$make_kb" -v compact_kb="$compact_kb" \
        -v compact_aim="$compact_aim" -v peak_aim="$peak_aim_kb" \
        -v make_bytes="$make_bytes" -v compact_bytes="$compact_bytes" 'BEGIN {
            make_ratio = make / floor
            compact_ratio = compact / floor
            kb = make_kb > compact_kb ? make_kb : compact_kb
            verdict = ""
            if (compact_ratio > compact_aim) verdict = verdict sprintf("compact>%sx ", compact_aim)
            if (kb >= peak_aim) verdict = verdict "memory>=8MB "
            if (verdict == "") verdict = "met"
            printf "%-9s %9.1f %9.1f %5.1fx %9.1f %5.1fx %9.1f %5.1fx %9.1f %5.1fx %6.1f MB %11d %11d  %s\n", w,
                floor, make, make_ratio, durable, make / durable, compact, compact_ratio, compact_durable,
                compact / compact_durable, kb / 1024, make_bytes, compact_bytes, verdict
        }'
done
