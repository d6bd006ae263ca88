#!/usr/bin/env bash
# Makes the Windows release files: cross-builds the Windows programs with mingw-w64 into BUILD_DIR
# (build-windows/ beside this tree's top by default) and writes into its release/ folder the
# portable zip and the installer.
#   packaging/windows/release.sh [BUILD_DIR]
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build-windows}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake"
cmake --build "$build" --target windows_release
ls -l "$build"/release/Torvex2-*
