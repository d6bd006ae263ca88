#!/usr/bin/env bash
# Installs the desktop entry into a scratch XDG_DATA_HOME, as a user's own install would, and
# checks that the desktop then opens IPS patches with it.
#   file_association_test.sh DESKTOP_ENTRY
set -euo pipefail

entry=$1
for tool in desktop-file-validate update-desktop-database xdg-mime; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing (Debian packages desktop-file-utils, xdg-utils)" >&2
        exit 1
    }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/torvex2-association.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/data/applications" "$scratch/config" "$scratch/system" "$scratch/system-config"

desktop-file-validate "$entry"
grep -qx 'MimeType=application/x-ips-patch;' "$entry" || {
    echo "FAIL: the entry does not declare application/x-ips-patch" >&2
    exit 1
}
grep -qx 'Exec=torvex2 %f' "$entry" || {
    echo "FAIL: the entry does not hand the file to torvex2" >&2
    exit 1
}

cp "$entry" "$scratch/data/applications/torvex2.desktop"
update-desktop-database "$scratch/data/applications"

# Only the scratch folders, and no desktop environment: xdg-mime then reads the caches itself
# instead of asking a running desktop, and nothing installed on this machine takes part.
answer=$(env -i PATH="$PATH" HOME="$scratch/home" \
    XDG_DATA_HOME="$scratch/data" XDG_DATA_DIRS="$scratch/system" \
    XDG_CONFIG_HOME="$scratch/config" XDG_CONFIG_DIRS="$scratch/system-config" \
    xdg-mime query default application/x-ips-patch)
if [ "$answer" != torvex2.desktop ]; then
    echo "FAIL: xdg-mime answers '$answer' for application/x-ips-patch, expected torvex2.desktop" >&2
    exit 1
fi
echo "application/x-ips-patch opens with $answer"
