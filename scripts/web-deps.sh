#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what the browser build links and Debian does not ship for WebAssembly, from Debian's own
# source packages with Debian's emscripten: Qt 6 (qtbase, static, without threads, with Asyncify),
# libjpeg-turbo, and MPFR (the software extended format) over GMP's mini-gmp. Prints the install
# prefixes, Qt first, then libjpeg's, then MPFR's (with mini-gmp.h beside mpfr.h), on stdout;
# everything else goes to stderr. With --core, only MPFR, what the equations need, and only its
# prefix; with --packages-only, only the Debian packages the builds need are installed.
#   scripts/web-deps.sh [--core | --packages-only]
# The builds are kept in $HALORIN_CACHE (default ~/.cache/halorin), outside the checkout, keyed by
# the source versions and this script's build options. Also prints nothing but the prefixes when
# all are built; scripts/lib/emscripten.sh sets up the environment the compilers need.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
core_only=false
packages_only=false
if [ "${1:-}" = --core ]; then
    core_only=true
elif [ "${1:-}" = --packages-only ]; then
    packages_only=true
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--core | --packages-only]" >&2
    exit 2
fi
# shellcheck source=scripts/lib/debian-source.sh
. scripts/lib/debian-source.sh
# shellcheck source=scripts/lib/cmake-prefix.sh
. scripts/lib/cmake-prefix.sh
# shellcheck source=scripts/lib/emscripten.sh
. scripts/lib/emscripten.sh

# m4 and the autotools for MPFR's configure; Qt's host tools (moc, rcc, uic) come from Debian's Qt of the same
# version, as for the other targets.
scripts/install-packages.sh emscripten cmake ninja-build dpkg-dev m4 autoconf automake libtool \
    qt6-base-dev qt6-base-dev-tools >&2
$packages_only && exit 0

cache=${HALORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halorin}
mkdir -p "$cache/wasm"
exec 9>"$cache/wasm/.lock"
flock 9
emscripten_environment "$cache/wasm"

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
jpeg_version=$(apt-cache policy libjpeg62-turbo-dev | awk '/Candidate:/ {print $2}')
gmp_version=$(apt-cache policy libgmp-dev | awk '/Candidate:/ {print $2}')
mpfr_version=$(apt-cache policy libmpfr-dev | awk '/Candidate:/ {print $2}')
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)

# The program uses Core, Gui and Widgets and the wasm platform plugin; the rest of qtbase is left
# out. Asyncify lets exec() wait for a modal window. OpenGL stays on: the plugin draws with WebGL.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DQT_QMAKE_DEVICE_OPTIONS=QT_EMSCRIPTEN_ASYNCIFY=1
    -DFEATURE_thread=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF)
jpeg_options=(
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF)
# MPFR over mini-gmp, GMP's single portable C file, which MPFR's build compiles into its own
# library: no GMP to configure and build. Without thread-local state (no threads).
mpfr_options=(--host=none --disable-shared --enable-static --disable-thread-safe)
key() { # NAME VERSION OPTIONS... → a folder name that changes with any of them or emscripten's
    local name=$1 version=$2
    shift 2
    printf '%s-%s-%s\n' "$name" "${version#*:}" \
        "$(printf '%s\n' "$@" "$emscripten_version" | sha256sum | cut -c1-12)"
}
qt_prefix=$cache/wasm/$(key qt6-base "$qt_version" "${qt_options[@]}")
jpeg_prefix=$cache/wasm/$(key libjpeg-turbo "$jpeg_version" "${jpeg_options[@]}")
mpfr_prefix=$cache/wasm/$(key mpfr "$mpfr_version" "mini-gmp $gmp_version" "${mpfr_options[@]}")

cmake_build() { # SOURCE PREFIX OPTIONS...
    cmake_prefix_build "$EMSCRIPTEN_TOOLCHAIN" "$cache/work/wasm-$(basename "$2")" "$@"
}

autotools_build() { # SOURCE SUBDIR PREFIX OPTIONS...; out of tree, with emcc as the C compiler,
    # only SUBDIR of the tree built and installed (. for all)
    local source=$1 subdir=$2 prefix=$3 work
    shift 3
    # As Debian's own build (dh_autoreconf): its patches change configure.ac and Makefile.am.
    if [ ! -f "$source/.autoreconf" ]; then
        (cd "$source" && autoreconf -fi >&2)
        touch "$source/.autoreconf"
    fi
    work=$cache/work/wasm-$(basename "$prefix")-$(basename "$source")
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" &&
        emconfigure "$source/configure" --prefix="$prefix" --build="$(dpkg-architecture -q DEB_BUILD_GNU_TYPE)" \
            CC_FOR_BUILD=gcc "$@" >&2 &&
        emmake make -C "$subdir" -j "$(nproc)" >&2 &&
        emmake make -C "$subdir" install >&2)
    rm -rf "$work"
}

if [ ! -f "$mpfr_prefix/.complete" ]; then
    echo "Building MPFR $mpfr_version over mini-gmp $gmp_version for WebAssembly in $mpfr_prefix" >&2
    start=$SECONDS
    rm -rf "$mpfr_prefix"
    mini_gmp=$(debian_source gmp "$gmp_version")/mini-gmp
    # MPFR's library and headers only (mpfr.h and mini-gmp.h): its manual would need texinfo.
    autotools_build "$(debian_source mpfr4 "$mpfr_version")" src "$mpfr_prefix" \
        "${mpfr_options[@]}" --with-mini-gmp="$mini_gmp"
    touch "$mpfr_prefix/.complete"
    echo "MPFR built in $((SECONDS - start)) s" >&2
fi
if $core_only; then
    echo "$mpfr_prefix"
    exit 0
fi
if [ ! -f "$jpeg_prefix/.complete" ]; then
    echo "Building libjpeg-turbo $jpeg_version for WebAssembly in $jpeg_prefix" >&2
    cmake_build "$(debian_source libjpeg-turbo "$jpeg_version")" "$jpeg_prefix" "${jpeg_options[@]}"
fi
if [ ! -f "$qt_prefix/.complete" ]; then
    echo "Building Qt $qt_version for WebAssembly in $qt_prefix" >&2
    start=$SECONDS
    cmake_build "$(debian_source qt6-base "$qt_version")" "$qt_prefix" "${qt_options[@]}" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    echo "Qt built in $((SECONDS - start)) s" >&2
fi
echo "$qt_prefix"
echo "$jpeg_prefix"
echo "$mpfr_prefix"
