#!/usr/bin/env bash
# Times torvex2-cli's make and apply on 16 MB workloads beside what merely reading the same files
# costs, and shows each run's peak memory and patch size in one table: make and apply with the
# default patch, make-c and apply-c with the compact one (make --compact).
#   bench/run.sh [BUILD_DIR]   BUILD_DIR defaults to build/ at the top of the tree; a new one is
#                              configured as a Release build. RUNS=n sets the runs per figure (7).
# A figure is the median of its runs, each a whole process, taken in turns with its floors'.
# The workloads go to $TMPDIR (/tmp): on a disk, a make's figure includes flushing its patch to
# the disk; TMPDIR=/dev/shm shows the processor's share alone. A make is also set beside the
# durable floor: the floor that also writes as many bytes as the patch holds to a new file,
# flushes it, renames it into place and flushes the folder, as make does.
set -euo pipefail
shopt -s inherit_errexit

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath -m "${1:-$root/build}")
runs=${RUNS:-7}
workloads=(identical sparse dense blocks append16m repeats gaps text appendzeros)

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

# One run of each command, through the measuring wrapper (its output thrown away), its figures
# left in $work/result. Each starts where a user's first one would, outside the timing: apply
# on a new copy of the original as the target, make with no patch there yet. They read
# $current, $original (the workload's), $patch and its size, and $make_options.
run_make() {
    rm -f "$work/scratch.ips"
    "$measure" "$work/result" "$cli" make "${make_options[@]}" "$current" "$original" "$work/scratch.ips" >/dev/null
}
run_floor() { "$measure" "$work/result" "$compare" "$current" "$original" >/dev/null; }
run_durable_floor() {
    rm -f "$work/scratch.out"
    "$measure" "$work/result" "$compare" "$current" "$original" "$work/scratch.out" "$patch_size" >/dev/null
}
run_apply() {
    cp "$original" "$work/target"
    "$measure" "$work/result" "$cli" apply "$work/target" "$patch" >/dev/null
}
run_apply_floor() {
    cp "$original" "$work/target"
    "$measure" "$work/result" cat "$work/target" "$patch" >/dev/null
}

# Runs the named commands $runs times each, taking turns run by run so that a machine busy for
# a while slows all of them alike, and prints "<median ms> <peak KB>" of each, one a line.
in_turns() {
    local name run
    for name in "$@"; do : >"$work/$name.times"; done
    for ((run = 0; run < runs; run++)); do
        for name in "$@"; do
            "$name"
            cat "$work/result" >>"$work/$name.times"
        done
    done
    for name in "$@"; do
        sort -g "$work/$name.times" | awk '{ t[NR] = $1; if ($2 > peak) peak = $2 }
            END { print t[int((NR + 1) / 2)], peak }'
    done
}

# The aim for each figure: "make dense" may take 15 times its floor, and so on.
aimed_ratio() {
    case "$1 $2" in
    "make dense") echo 15 ;;
    "apply dense") echo 12 ;;
    "make-c dense") echo 8 ;;
    *) echo 3 ;;
    esac
}

# The workload's original: the text has its own.
original_of() {
    case "$1" in
    text) echo "$work/text-original" ;;
    *) echo "$work/original" ;;
    esac
}
peak_aim_kb=8192

printf '%-11s %-9s %10s %10s %7s %10s %7s %10s %11s  %s\n' \
    workload operation "median ms" "floor ms" ratio "durable ms" ratio "peak RSS" "patch bytes" aims
for workload in "${workloads[@]}"; do
    current=$work/$workload
    original=$(original_of "$workload")
    for layout in default compact; do
        patch=$work/$workload.$layout.ips
        if [ $layout = compact ]; then
            "$cli" make --compact "$current" "$original" "$patch" >/dev/null
        else
            "$cli" make "$current" "$original" "$patch" >/dev/null
        fi

        # Patches made here must also be right: applied to the original they give the workload.
        cp "$original" "$work/target"
        "$cli" apply "$work/target" "$patch" >/dev/null
        cmp -s "$work/target" "$current" || {
            echo "the $layout $workload patch does not give back $workload" >&2
            exit 1
        }
    done

    for operation in make apply make-c apply-c; do
        patch=$work/$workload.default.ips
        make_options=()
        case $operation in
        *-c) patch=$work/$workload.compact.ips make_options=(--compact) ;;
        esac
        patch_size=$(stat -c %s "$patch")
        if [ "${operation%-c}" = make ]; then
            { read -r ms kb; read -r floor _; read -r durable _; } < <(in_turns run_make run_floor run_durable_floor)
        else
            { read -r ms kb; read -r floor _; } < <(in_turns run_apply run_apply_floor)
            durable=-
        fi
        aim=$(aimed_ratio $operation "$workload")
        judged=$(awk -v ms="$ms" -v floor="$floor" -v durable="$durable" -v aim="$aim" -v kb="$kb" \
            -v peak_aim="$peak_aim_kb" 'BEGIN {
                ratio = floor > 0 ? ms / floor : 0
                durable_ratio = durable > 0 ? sprintf("%.1fx", ms / durable) : "-"
                verdict = ""
                if (ratio > aim) verdict = verdict sprintf("time>%dx ", aim)
                if (kb >= peak_aim) verdict = verdict "memory>=8MB "
                if (verdict == "") verdict = "met"
                printf "%.1f %s %s\n", ratio, durable_ratio, verdict
            }')
        read -r ratio durable_ratio verdict <<<"$judged"
        printf '%-11s %-9s %10s %10s %6sx %10s %7s %7.1f MB %11s  %s\n' "$workload" $operation "$ms" "$floor" \
            "$ratio" "$durable" "$durable_ratio" "$(awk -v kb="$kb" 'BEGIN { print kb / 1024 }')" "$patch_size" "$verdict"
    done
done
