#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt 6 (qtbase) and libjpeg-turbo for MinGW-w64 from Debian's own source packages, once per
# machine, and prints the two install prefixes (Qt first) on stdout; everything else goes to
# stderr. Debian ships neither for Windows. With --packages-only, only installs the Debian packages
# the builds need.
#   scripts/windows-deps.sh [--packages-only]
# The builds are kept in $HALORIN_CACHE (default ~/.cache/halorin), outside the checkout, keyed by
# the source versions and this script's build options: a second run, another clone and CI on the
# same machine reuse them. Qt takes about 40 minutes on two cores; libjpeg under one.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD
packages_only=false
if [ "${1:-}" = --packages-only ]; then
    packages_only=true
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--packages-only]" >&2
    exit 2
fi
# shellcheck source=scripts/lib/debian-source.sh
. scripts/lib/debian-source.sh
# shellcheck source=scripts/lib/cmake-prefix.sh
. scripts/lib/cmake-prefix.sh

scripts/install-packages.sh cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix \
    qt6-base-dev qt6-base-dev-tools >&2
$packages_only && exit 0

cache=${HALORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halorin}
mkdir -p "$cache/mingw-w64"
# One build at a time per cache: a second caller waits, then finds the result.
exec 9>"$cache/mingw-w64/.lock"
flock 9

# Qt's host tools (moc, rcc, uic) come from Debian's Qt of the same version.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
jpeg_version=$(apt-cache policy libjpeg62-turbo-dev | awk '/Candidate:/ {print $2}')

toolchain=$root/cmake/mingw-w64-x86_64.cmake
# Features the program does not use are left out; Qt's bundled third-party libraries are built
# in, so the shipped folder needs nothing from outside. Without the wintab headers (dropped from
# Debian's source) the Windows plugin needs tablet events off; with OpenGL off, dynamic GL too.
# Direct2D 1.1 only builds the Direct2D platform plugin, never shipped, which would compile the
# Windows plugin a second time; Direct2D itself stays for the DirectWrite font engine.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_direct2d1_1=OFF)
jpeg_options=(
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=ON -DENABLE_STATIC=OFF
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF)
# The toolchain file's content, not its path: every clone shares the build.
key() { # NAME VERSION OPTIONS... → a folder name that changes with any of them
    local name=$1 version=$2
    shift 2
    printf '%s-%s-%s\n' "$name" "$version" \
        "$(printf '%s\n' "$@" "$(sha256sum <"$toolchain")" | sha256sum | cut -c1-12)"
}
qt_prefix=$cache/mingw-w64/$(key qt6-base "${qt_version#*:}" "${qt_options[@]}")
jpeg_prefix=$cache/mingw-w64/$(key libjpeg-turbo "${jpeg_version#*:}" "${jpeg_options[@]}")

build() { # SOURCE PREFIX OPTIONS...
    cmake_prefix_build "$toolchain" "$cache/work/$(basename "$2")" "$@"
}

if [ ! -f "$jpeg_prefix/.complete" ]; then
    echo "Building libjpeg-turbo $jpeg_version for MinGW-w64 in $jpeg_prefix" >&2
    build "$(debian_source libjpeg-turbo "$jpeg_version")" "$jpeg_prefix" "${jpeg_options[@]}"
fi
if [ ! -f "$qt_prefix/.complete" ]; then
    echo "Building Qt $qt_version for MinGW-w64 in $qt_prefix (about 40 minutes)" >&2
    start=$SECONDS
    build "$(debian_source qt6-base "$qt_version")" "$qt_prefix" "${qt_options[@]}" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    echo "Qt built in $((SECONDS - start)) s" >&2
fi
echo "$qt_prefix"
echo "$jpeg_prefix"
