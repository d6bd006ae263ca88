# Sourced by the package tests.

# Exits 77 (skipped) when a tool that builds the package is missing: the one reason to skip.
#   need_packaging_tools CPACK
need_packaging_tools() {
    local tool
    for tool in "$1" dpkg-deb dpkg-shlibdeps; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed (Debian packages cmake, dpkg, dpkg-dev)"
            exit 77
        fi
    done
}

# Builds the Debian package of a build folder into a scratch folder removed at exit; sets
# $scratch and $deb.
#   build_package CPACK BUILD_DIR
build_package() {
    local cpack=$1 build=$2
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/torvex2-package.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    if ! (cd "$build" && "$cpack" -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1; then
        cat "$scratch/cpack.log" >&2
        echo "FAIL: cpack could not build the package" >&2
        exit 1
    fi
    local packages=("$scratch"/out/*.deb)
    if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
        echo "FAIL: expected one .deb, found: ${packages[*]}" >&2
        exit 1
    fi
    deb=${packages[0]}
}
