#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch root and checks that
# a desktop would find everything where it looks for it.
#   debian_package_test.sh CPACK BUILD_DIR WINDOW_EXPECTED(0|1)
# Exits 77 (skipped) only when the packaging tools themselves are missing.
set -euo pipefail

cpack=$1
build=$2
window_expected=$3

source "$(dirname "$0")/build_package.sh"
need_packaging_tools "$cpack"
command -v desktop-file-validate >/dev/null || {
    echo "desktop-file-validate is missing (Debian package desktop-file-utils)" >&2
    exit 1
}

build_package "$cpack" "$build"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

root="$scratch/root"
dpkg-deb -x "$deb" "$root"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = torvex2 ] || fail "package name is '$(field Package)'"
[ "$(field Section)" = utils ] || fail "section is '$(field Section)'"
[[ "$(field Maintainer)" == "Torvex2 developers <"*">" ]] || fail "maintainer is '$(field Maintainer)'"
depends=$(field Depends)
echo "Depends: $depends"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
needed=(fonts-thai-tlwg libc6 libstdc++6) # the last two only if dpkg-shlibdeps saw the binaries
[ "$window_expected" = 1 ] && needed+=(libqt6widgets6)
for name in "${needed[@]}"; do
    grep -qx -- "$name" <<<"$depends_names" || fail "Depends lacks $name"
done

programs=(torvex2-cli)
if [ "$window_expected" = 1 ]; then
    programs+=(torvex2)
fi
for program in "${programs[@]}"; do
    binary="$root/usr/bin/$program"
    if [ ! -x "$binary" ]; then
        fail "usr/bin/$program is missing or not executable"
    elif ldd "$binary" | grep -q 'not found'; then
        fail "usr/bin/$program needs a library that is not installed: $(ldd "$binary" | grep 'not found')"
    fi
done

expected_files=(usr/share/man/man1/torvex2-cli.1.gz usr/share/doc/torvex2/README.md
    usr/share/doc/torvex2/copyright usr/share/doc/torvex2/changelog.gz
    usr/share/bash-completion/completions/torvex2-cli)
desktop_files=(usr/share/applications/torvex2.desktop usr/share/icons/hicolor/scalable/apps/torvex2.svg
    usr/share/metainfo/example.torvex2.Torvex2.metainfo.xml usr/share/man/man1/torvex2.1.gz)
for size in 16 32 48 64 128 256; do
    desktop_files+=("usr/share/icons/hicolor/${size}x$size/apps/torvex2.png")
done
if [ "$window_expected" = 1 ]; then
    expected_files+=("${desktop_files[@]}")
else
    for file in "${desktop_files[@]}"; do
        [ ! -e "$root/$file" ] || fail "$file is shipped without the window it belongs to"
    done
fi
for file in "${expected_files[@]}"; do
    [ -s "$root/$file" ] || fail "$file is missing or empty"
done

for page in "$root"/usr/share/man/man*/*; do
    [[ "$page" == *.gz ]] || fail "man page ${page#"$root"/} is not compressed"
done
changelog_version=$(zcat "$root/usr/share/doc/torvex2/changelog.gz" 2>/dev/null | sed -n '1s/^torvex2 (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$(field Version)" ] ||
    fail "the changelog's latest entry is '$changelog_version', the package '$(field Version)'"

# A PNG's width and height are the two big-endian words right after its IHDR tag.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x$size/apps/torvex2.png"
    if [ -f "$png" ] && [ "$(png_size "$png")" != "${size}x$size" ]; then
        fail "the ${size}x$size icon is $(png_size "$png")"
    fi
done

entry="$root/usr/share/applications/torvex2.desktop"
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "desktop entry does not validate"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    [ -x "$root/usr/bin/${exec_line%% *}" ] || fail "desktop entry starts '$exec_line', which the package does not hold"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "desktop entry's icon '$icon' is not installed"
    for key in 'Name[th]' 'Comment[th]'; do
        grep -qF "$key=" "$entry" || fail "desktop entry has no $key"
    done
    grep -q '^Categories=.*Utility;' "$entry" || fail "desktop entry is not in Utility"
fi

settings=$(cd "$root" && find . -iname '*.ini')
[ -z "$settings" ] || fail "the package ships a settings file: $settings"
strays=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$strays" ] || fail "files outside usr/: $strays"

if [ -x "$root/usr/bin/torvex2-cli" ]; then
    if help=$("$root/usr/bin/torvex2-cli" --help); then
        [[ "$help" == *"torvex2-cli apply"* ]] || fail "installed torvex2-cli --help printed: $help"
    else
        fail "installed torvex2-cli --help exited with $?"
    fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): all checks passed"
