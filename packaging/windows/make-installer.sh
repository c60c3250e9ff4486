#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the NSIS installer from a deployment folder: writes the list of its files as the two
# macros halorin.nsi includes, then runs makensis.
#   packaging/windows/make-installer.sh FOLDER ICON VERSION OUTFILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$(cd "${1:?usage: make-installer.sh FOLDER ICON VERSION OUTFILE}" && pwd)
icon=$(realpath "$2")
version=$3
outfile=$(realpath -m "$4")
[ -f "$folder/Halorin.exe" ] || { echo "no Halorin.exe in $folder" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nsis_text() { printf '%s' "${1//\$/\$\$}"; } # NSIS reads $$ as $
windows_path() { local p; p=$(nsis_text "$1"); printf '%s' "${p//\//\\}"; }
{
    echo '!macro HalorinInstallFiles'
    while IFS= read -r dir; do
        rel=${dir#.}
        rel=${rel#/}
        echo "    SetOutPath \"\$INSTDIR${rel:+\\}$(windows_path "$rel")\""
        while IFS= read -r file; do
            echo "    File \"$(nsis_text "$folder/${rel:+$rel/}$file")\""
        done < <(find "$folder/$rel" -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)
    done < <(cd "$folder" && find . -type d | LC_ALL=C sort)
    echo '!macroend'
    echo '!macro HalorinRemoveFiles'
    while IFS= read -r file; do
        echo "    Delete \"\$INSTDIR\\$(windows_path "${file#./}")\""
    done < <(cd "$folder" && find . -type f | LC_ALL=C sort)
    # The deepest folders first; each only when empty.
    while IFS= read -r dir; do
        echo "    RMDir \"\$INSTDIR\\$(windows_path "${dir#./}")\""
    done < <(cd "$folder" && find . -mindepth 1 -type d | LC_ALL=C sort -r)
    echo '!macroend'
} >"$work/files.nsh"

mkdir -p "$(dirname "$outfile")"
makensis -V2 -NOCD -DVERSION="$version" -DPAYLOAD="$folder" -DFILES="$work/files.nsh" \
    -DICON="$icon" -DOUTFILE="$outfile" "$here/halorin.nsi"
