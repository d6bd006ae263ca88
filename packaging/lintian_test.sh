#!/usr/bin/env bash
# Builds the Debian package from a build folder and has lintian check it: no error, no warning,
# and no informational tag beyond the ones accepted below.
#   lintian_test.sh CPACK BUILD_DIR
# Exits 77 (skipped) only when the packaging tools themselves are missing.
set -euo pipefail

cpack=$1
build=$2

source "$(dirname "$0")/build_package.sh"
need_packaging_tools "$cpack"
command -v lintian >/dev/null || {
    echo "lintian is missing (Debian package lintian)" >&2
    exit 1
}

# Informational tags that Debian lets through in its own archive:
#   hardening-no-bindnow          immediate binding is not among Debian's default build flags
#                                 (dpkg-buildflags leaves it off), so most of the archive has it;
#   hardening-no-fortify-functions  the build uses _FORTIFY_SOURCE=2, but the compiler found no
#                                 call whose buffer size it knows, so no checked variant is linked;
#                                 lintian says itself this tag can be a false positive;
#   binary-has-unneeded-section   the .comment section (compiler versions), which debhelper's
#                                 strip removes and CPack's keeps; it costs a few hundred bytes.
accepted=(hardening-no-bindnow hardening-no-fortify-functions binary-has-unneeded-section)

build_package "$cpack" "$build"

# lintian's exit status only says whether an error was found (1) or lintian itself failed (2);
# its tags are read instead.
status=0
lintian --tag-display-limit 0 -I "$deb" >"$scratch/tags" 2>"$scratch/stderr" || status=$?
cat "$scratch/tags"
if [ "$status" -gt 1 ] || grep -qv '^running with root privileges is not recommended!$' "$scratch/stderr"; then
    cat "$scratch/stderr" >&2
    echo "FAIL: lintian did not run through (status $status)" >&2
    exit 1
fi

failures=0
while read -r severity _ tag _; do
    case $severity in
    I:)
        if [[ " ${accepted[*]} " != *" $tag "* ]]; then
            echo "FAIL: informational tag $tag is not among the accepted ones" >&2
            failures=$((failures + 1))
        fi
        ;;
    *)
        echo "FAIL: $severity $tag" >&2
        failures=$((failures + 1))
        ;;
    esac
done <"$scratch/tags"

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): lintian reports no error and no warning"
