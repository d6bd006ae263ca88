#!/usr/bin/env bash
# Runs a command with a fresh wine prefix of its own, in a scratch folder removed afterwards:
#   tests/windows/with_wine.sh COMMAND [ARGUMENT...]
# The wine server is started first, detached from the command's pipes, so that programs run by
# the command (CTest, say) start in a few hundredths of a second and no pipe is held open.
set -euo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/torvex2-wine.XXXXXX")
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stop() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap stop EXIT

mkdir -p "$WINEPREFIX"
wineserver -p 600 </dev/null >/dev/null 2>&1
wine wineboot --init </dev/null >/dev/null 2>&1
"$@"
