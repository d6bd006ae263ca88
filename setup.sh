#!/usr/bin/env bash
# Sets up a Debian 12 machine for Torvex2 and then either starts the program or runs every test.
#   ./setup.sh run    install what running needs and is missing, build the programs (Release),
#                     start the window
#   ./setup.sh test   install what the tests need too, build (Release), run every test through CTest;
#                     then build again with AddressSanitizer and UndefinedBehaviorSanitizer
#                     and run every test in that build too (leaks count as failures); then
#                     cross-build the Windows programs and their release files (zip, installer)
#                     and run their tests under wine, the installer's among them
set -euo pipefail

mode=${1:-}
case "$mode" in
run | test) ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
build="$here/build"

# What building and running the programs needs.
packages=(
    cmake ninja-build g++ pkg-config zlib1g-dev nettle-dev liblzma-dev lzma-dev nlohmann-json3-dev
    qt6-base-dev qt6-translations-l10n libsimpleini-dev fonts-thai-tlwg fonts-dejavu-core
)
# What the tests, benchmarks, packages and the Windows cross build need besides.
test_packages=(
    libgtest-dev libbenchmark-dev xdelta3
    xvfb xauth
    dpkg-dev desktop-file-utils file lintian appstream xdg-utils shared-mime-info
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 fonts-wine xdotool imagemagick nsis unzip
)

install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tests and benchmarks are built only when they are to run.
build_release() {
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTORVEX2_BUILD_TESTS="$1" -DTORVEX2_BUILD_BENCH="$1"
    cmake --build "$build"
}

if [ "$mode" = run ]; then
    install_missing "${packages[@]}"
    build_release OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found. On a machine without one, start it as: xvfb-run -a $build/torvex2 (package xvfb)" >&2
        exit 1
    fi
    exec "$build/torvex2"
fi

install_missing "${packages[@]}" "${test_packages[@]}"
build_release ON

ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

sanitized="$here/build-sanitize"
cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTORVEX2_SANITIZE=ON -DTORVEX2_BUILD_BENCH=OFF
cmake --build "$sanitized"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp" \
    ctest --test-dir "$sanitized" --output-on-failure -j "$(nproc)"

windows="$here/build-windows"
cmake -S "$here" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake"
cmake --build "$windows"
# A test under wine is run a second time when it fails: now and then, about once in several whole
# runs, wine starts a test program that then prints nothing and ends at once. A test that fails
# twice still fails the run. CTest first lists each program's tests by running it: a listing cut
# so would end the whole run, so the listing is taken first, up to three times (a program that
# lists nothing three times still stops it), and CTest then reuses it.
"$here/tests/windows/with_wine.sh" bash -c \
    'for try in 1 2; do ctest --test-dir "$1" -N >/dev/null 2>&1 && exit 0; done; ctest --test-dir "$1" -N >/dev/null' \
    list-tests "$windows"
"$here/tests/windows/with_wine.sh" ctest --test-dir "$windows" --output-on-failure -j "$(nproc)" \
    --repeat until-pass:2

# Everything below the window, built as if Qt were not installed: the engine, the application
# layer and the command line, with their tests.
toolkit_free="$here/build-toolkit-free"
cmake -S "$here" -B "$toolkit_free" -G Ninja -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli \
    -DTORVEX2_BUILD_UI=OFF -DTORVEX2_BUILD_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake --build "$toolkit_free"
ctest --test-dir "$toolkit_free" --output-on-failure -j "$(nproc)"
