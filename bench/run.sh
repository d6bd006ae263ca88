#!/usr/bin/env bash
# Times torvex2-cli's make and apply on 16 MB workloads beside what merely reading the same files
# costs, and shows each run's peak memory and patch size in one table.
#   bench/run.sh [BUILD_DIR]   BUILD_DIR defaults to build/ at the top of the tree; a new one is
#                              configured as a Release build. RUNS=n sets the runs per figure (7).
# The workloads go to $TMPDIR (/tmp): on a disk, a make's figure includes flushing its patch to
# the disk; TMPDIR=/dev/shm shows the processor's share alone.
set -euo pipefail
shopt -s inherit_errexit

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath -m "${1:-$root/build}")
runs=${RUNS:-7}
workloads=(identical sparse dense blocks append16m)

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$build_type" = Release ] || echo "warning: $build is a '$build_type' build, not Release" >&2
cmake --build "$build" --parallel 4 \
    --target torvex2-cli torvex2-bench-workloads torvex2-bench-compare torvex2-bench-measure >/dev/null

cli=$build/cli/torvex2-cli
measure=$build/bench/torvex2-bench-measure
compare=$build/bench/torvex2-bench-compare

work=$(mktemp -d "${TMPDIR:-/tmp}/torvex2-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/torvex2-bench-workloads" "$work"

# Runs a command $runs times through the measuring wrapper (its output thrown away) and prints
# "<median ms> <peak KB>". A first argument "fresh-target" makes the target a new copy of the
# original before every run, and "fresh-patch" removes the patch a make writes, both outside the
# timing, so every run starts where a user's first one would.
timed() {
    local setup=$1
    shift
    local times=() peak=0 ms kb
    for ((run = 0; run < runs; run++)); do
        case $setup in
        fresh-target) cp "$work/original" "$work/target" ;;
        fresh-patch) rm -f "$work/scratch.ips" ;;
        esac
        "$measure" "$work/result" "$@" >/dev/null
        read -r ms kb <"$work/result"
        times+=("$ms")
        if ((kb > peak)); then peak=$kb; fi
    done
    printf '%s\n' "${times[@]}" | sort -g | awk -v peak="$peak" \
        '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)], peak }'
}

# The aim for each figure: "make dense" may take 15 times its floor, and so on.
aimed_ratio() {
    case "$1 $2" in
    "make dense") echo 15 ;;
    "apply dense") echo 12 ;;
    *) echo 3 ;;
    esac
}
peak_aim_kb=8192

printf '%-10s %-6s %10s %10s %7s %10s %11s  %s\n' \
    workload operation "median ms" "floor ms" ratio "peak RSS" "patch bytes" aims
for workload in "${workloads[@]}"; do
    current=$work/$workload
    patch=$work/$workload.ips
    "$cli" make "$current" "$work/original" "$patch" >/dev/null
    patch_size=$(stat -c %s "$patch")

    # Patches made here must also be right: applied to the original they give the workload.
    cp "$work/original" "$work/target"
    "$cli" apply "$work/target" "$patch" >/dev/null
    cmp -s "$work/target" "$current" || {
        echo "the $workload patch does not give back $workload" >&2
        exit 1
    }

    for operation in make apply; do
        if [ $operation = make ]; then
            figures=$(timed fresh-patch "$cli" make "$current" "$work/original" "$work/scratch.ips")
            floor_figures=$(timed none "$compare" "$current" "$work/original")
        else
            figures=$(timed fresh-target "$cli" apply "$work/target" "$patch")
            floor_figures=$(timed fresh-target cat "$work/target" "$patch")
        fi
        read -r ms kb <<<"$figures"
        read -r floor _ <<<"$floor_figures"
        aim=$(aimed_ratio $operation "$workload")
        judged=$(awk -v ms="$ms" -v floor="$floor" -v aim="$aim" -v kb="$kb" \
            -v peak_aim="$peak_aim_kb" 'BEGIN {
                ratio = floor > 0 ? ms / floor : 0
                verdict = ""
                if (ratio > aim) verdict = verdict sprintf("time>%dx ", aim)
                if (kb >= peak_aim) verdict = verdict "memory>=8MB "
                if (verdict == "") verdict = "met"
                printf "%.1f %s\n", ratio, verdict
            }')
        read -r ratio verdict <<<"$judged"
        printf '%-10s %-6s %10s %10s %6sx %7.1f MB %11s  %s\n' "$workload" $operation "$ms" "$floor" \
            "$ratio" "$(awk -v kb="$kb" 'BEGIN { print kb / 1024 }')" "$patch_size" "$verdict"
    done
done
