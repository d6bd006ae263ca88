#!/usr/bin/env bash
# Builds the libFuzzer programs with clang, AddressSanitizer and UndefinedBehaviorSanitizer and
# runs each fuzz target for SECONDS, all at once, one job each.
#   bench/fuzz.sh SECONDS [TARGET...]   targets: apply_ips apply_bps apply_ups make_ips make_bps_ups
#                                       ini_file (default: all)
# Each target starts from a scratch copy of its seed corpus (tests/fuzz/corpus/<target>), so the
# committed corpus is not flooded. Inputs that crash land in $FUZZ_OUT/<target>/crashes (FUZZ_OUT
# defaults to a new folder under /tmp); shrink one with
#   <build>/tests/fuzz/<target>_fuzz -minimize_crash=1 -runs=10000 CRASH
# and keep the result in the seed corpus, where every ordinary build replays it as a test.
set -euo pipefail

seconds=${1:?usage: $0 SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(apply_ips apply_bps apply_ups make_ips make_bps_ups ini_file)

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${FUZZ_BUILD:-$root/build-fuzz}
out=${FUZZ_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/torvex2-fuzz.XXXXXX")}
# The targets write, flush and read their files on every input; in memory that costs next to
# nothing, on a disk the flushes alone would slow the runs to a crawl.
scratch=${FUZZ_SCRATCH:-/dev/shm}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTORVEX2_SANITIZE=ON -DTORVEX2_FUZZ=ON -DTORVEX2_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel 4 --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

pids=()
scratches=()
for target in "${targets[@]}"; do
    mkdir -p "$out/$target/corpus" "$out/$target/crashes"
    cp -n "$root/tests/fuzz/corpus/$target/"* "$out/$target/corpus/"
    # A fresh folder per run keeps the target's scratch files apart from the others'.
    scratches+=("$(mktemp -d "$scratch/torvex2-fuzz-$target.XXXXXX")")
    TMPDIR=${scratches[-1]} \
        "$build/tests/fuzz/${target}_fuzz" "$out/$target/corpus" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$out/$target/crashes/" >"$out/$target/log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || status=1
    target=${targets[$i]}
    # The last coverage line and the final counters tell how far the run got.
    grep -E '^#[0-9]+' "$out/$target/log" | tail -n 1 | sed "s/^/$target: /"
    grep -E '^stat::number_of_executed_units' "$out/$target/log" | sed "s/^/$target: /"
    crashes=$(find "$out/$target/crashes" -type f | wc -l)
    echo "$target: $crashes crash input(s) in $out/$target/crashes"
    [ "$crashes" -eq 0 ] || status=1
done
rm -rf "${scratches[@]}"
echo "logs and corpora: $out"
exit $status
