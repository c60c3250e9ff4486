#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Halorin for 64-bit Windows on Linux and packs it: cross-builds everything, the tests
# included, in build-win/ (preset windows) with MinGW-w64 against the cached Qt and libjpeg
# (scripts/build-libraries.sh windows), then writes into dist/
#   Halorin-VERSION-windows-x64/          the deployment folder ("cmake --install")
#   Halorin-VERSION-windows-x64.zip       that folder, to unzip and run anywhere
#   Halorin-VERSION-setup.exe             the installer (packaging/windows/halorin.nsi)
# Installs the tools that are missing. A second run rebuilds what changed and packs again only
# when the folder, the installer's script, the icon or the date did. The same commit gives the
# same bytes, dated by the commit (SOURCE_DATE_EPOCH when set).
#   scripts/build-windows.sh
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/libraries.sh
. scripts/lib/libraries.sh
started=$SECONDS
step() { echo "build-windows: $* ($((SECONDS - started)) s)"; }

# icoutils makes the program's icon and reads it back, nsis the installer, xmllint (libxml2-utils)
# checks the manifest; the tests build GoogleTest from source. halorin-derive takes zlib for
# Windows and the command-line parser's headers.
install_packages cmake ninja-build g++-mingw-w64-x86-64-posix googletest nsis icoutils \
    libxml2-utils python3 libz-mingw-w64-dev libcli11-dev

# Sets the HALORIN_WINDOWS_*_PREFIX the preset reads.
libraries windows
step "Qt in $HALORIN_WINDOWS_QT_PREFIX"

build="build-win"
# A tree another generator made cannot be configured for Ninja.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
# The toolchain finds only inside its roots, so the preset gives the prefixes as find roots; Qt's
# host tools (moc, rcc, uic) are Debian's of the same version.
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
step "built"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=Halorin-$version-windows-x64
folder=dist/$name
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" >/dev/null
# The install's strip stamps each header with the file's date, for Halorin.exe its link time, and
# the Qt and libjpeg DLLs carry the time this machine built them: objcopy writes the commit's
# instead, and changes nothing else. The files themselves are dated now, and the installer keeps
# each file's date and hands it on: the commit's too.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
find "$folder" -type f \( -name '*.exe' -o -name '*.dll' \) -print0 |
    while IFS= read -r -d '' file; do
        SOURCE_DATE_EPOCH=$epoch x86_64-w64-mingw32-objcopy "$file" "$file.stamped"
        chmod --reference="$file" "$file.stamped"
        mv "$file.stamped" "$file"
    done
find "$folder" -exec touch -h -d "@$epoch" {} +
tests/windows/check_imports.sh "$folder"
step "deployment folder $folder: $(du -sh "$folder" | cut -f1)"

# The packages are made again only when what goes into them changed.
icon=$build/app/Halorin.ico
inputs=$( (cd "$folder" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
    sha256sum packaging/windows/halorin.nsi packaging/windows/make-installer.sh "$icon" \
        scripts/build-windows.sh scripts/lib/zip-folder.py | cut -d' ' -f1
    echo "$epoch")
stamp=$(sha256sum <<<"$inputs" | cut -c1-16)
setup=dist/Halorin-$version-setup.exe
zip=dist/$name.zip
if [ -f "$setup" ] && [ -f "$zip" ] && [ "$(cat "$build/packages.stamp" 2>/dev/null)" = "$stamp" ]; then
    step "installer and zip unchanged"
    exit 0
fi
rm -f "$build/packages.stamp"

# The zip holds the folder under its own name. (CMake's zip writer kept each file's access and
# change times, which a new install changes.)
scripts/lib/zip-folder.py "$epoch" "$folder" "$zip"
step "$zip: $(du -h "$zip" | cut -f1)"

packaging/windows/make-installer.sh "$folder" "$icon" "$version" "$setup"
step "$setup: $(du -h "$setup" | cut -f1)"
echo "$stamp" >"$build/packages.stamp"
