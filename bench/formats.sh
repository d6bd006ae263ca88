#!/usr/bin/env bash
# Makes and applies BPS and UPS patches on pairs with every kind of change, and two real builds
# of torvex2-cli, and shows for each: the patch's size beside the bytes no patch can do without
# (those of the current file its original does not hold), make and apply time and peak memory,
# and the floor under both: reading the two files once.
#   bench/formats.sh [BUILD_DIR]   BUILD_DIR defaults to build/ at the top of the tree.
# SIZE_MIB=n sets the pairs' size (16), WORKLOADS="a b" picks some, RUNS=n the runs per figure
# (3), PIN="taskset -c 0,1" runs every command on two cores. OLD_COMMIT (4631d84) is the commit
# whose torvex2-cli is the real pair's original, built from that commit's files beside the work
# folder; REAL=0 leaves the real pair out. The work goes to $TMPDIR (/tmp).
set -euo pipefail
shopt -s inherit_errexit

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath -m "${1:-$root/build}")
runs=${RUNS:-3}
size=${SIZE_MIB:-16}
read -r -a pin <<<"${PIN:-}"
old_commit=${OLD_COMMIT:-4631d84}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --parallel 4 \
    --target torvex2-cli torvex2-bench-delta-workloads torvex2-bench-compare torvex2-bench-measure >/dev/null
cli=$build/cli/torvex2-cli
measure=$build/bench/torvex2-bench-measure
compare=$build/bench/torvex2-bench-compare

work=$(mktemp -d "${TMPDIR:-/tmp}/torvex2-formats.XXXXXX")
trap 'rm -rf "$work"' EXIT
read -r -a workloads <<<"${WORKLOADS:-}"
"$build/bench/torvex2-bench-delta-workloads" "$work" "$size" "${workloads[@]}"
if [ ${#workloads[@]} -eq 0 ]; then
    workloads=($(cut -d' ' -f1 "$work/changed"))
fi

# Two builds of the command-line program: the one built here, and that of an older commit.
if [ "${REAL:-1}" != 0 ]; then
    old=$work/old-tree
    mkdir -p "$old"
    git -C "$root" archive "$old_commit" | tar -x -C "$old"
    cmake -S "$old" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVEX2_BUILD_UI=OFF >/dev/null
    cmake --build "$old/build" --parallel 4 --target torvex2-cli >/dev/null
    cp "$old/build/cli/torvex2-cli" "$work/builds.original"
    cp "$cli" "$work/builds.current"
    rm -rf "$old"
    # What the current build has that the older one lacks is not known without a patch: the
    # figure given is the difference of their sizes, where there is one.
    awk -v a="$(stat -c %s "$work/builds.current")" -v b="$(stat -c %s "$work/builds.original")" \
        'BEGIN { print "builds", (a > b ? a - b : 0) }' >>"$work/changed"
    workloads+=(builds)
fi

# Runs a command $runs times through the measuring wrapper and prints "<median ms> <peak KB>".
# With a first argument "fresh-target" the target is a new copy of the original before every run.
timed() {
    local setup=$1
    shift
    local times=() peak=0 ms kb
    for ((run = 0; run < runs; run++)); do
        [ "$setup" != fresh-target ] || cp "$original" "$work/target"
        "$measure" "$work/result" "${pin[@]}" "$@" >/dev/null
        read -r ms kb <"$work/result"
        times+=("$ms")
        if ((kb > peak)); then peak=$kb; fi
    done
    printf '%s\n' "${times[@]}" | sort -g | awk -v peak="$peak" '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)], peak }'
}

mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

printf '%-10s %-6s %12s %12s %9s %9s %9s %9s %9s\n' workload format "patch bytes" "changed" \
    "make ms" "make MB" "apply ms" "apply MB" "floor ms"
for workload in "${workloads[@]}"; do
    current=$work/$workload.current
    original=$work/$workload.original
    changed=$(awk -v w="$workload" '$1 == w { print $2 }' "$work/changed")
    read -r floor _ <<<"$(timed none "$compare" "$current" "$original")"
    for format in bps ups; do
        patch=$work/patch.$format
        read -r make_ms make_kb <<<"$(timed none "$cli" make "$current" "$original" "$patch")"
        read -r apply_ms apply_kb <<<"$(timed fresh-target "$cli" apply "$work/target" "$patch")"
        cmp -s "$work/target" "$current" || {
            echo "the $format patch of $workload does not give back its current file" >&2
            exit 1
        }
        printf '%-10s %-6s %12s %12s %9s %9s %9s %9s %9s\n' "$workload" $format "$(stat -c %s "$patch")" \
            "$changed" "$make_ms" "$(mb "$make_kb")" "$apply_ms" "$(mb "$apply_kb")" "$floor"
    done
    rm -f "$current" "$original"
done
