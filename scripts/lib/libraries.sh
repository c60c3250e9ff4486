# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that link what Debian does not ship for Windows or WebAssembly: builds it
# from Debian's own source packages, once per machine, into $halorin_cache, and exports the
# install prefixes under the names CMakePresets.json reads. Each prefix is named after the source
# version and the build options (and, for Windows, the toolchain file's settings; for
# WebAssembly, emscripten's version), so that a change of any of them builds anew beside the old.
# One build at a time per target: a second caller waits for the first, then finds its result.
# Build output goes to stderr.
#   library_packages windows|web
#       Installs the Debian packages the builds need, and nothing else.
#   libraries windows
#       Qt 6 (qtbase, shared) and libjpeg-turbo for MinGW-w64:
#       HALORIN_WINDOWS_QT_PREFIX, HALORIN_WINDOWS_JPEG_PREFIX.
#   libraries web [--core]
#       Qt 6 (qtbase, static, without threads, with Asyncify), libjpeg-turbo, and MPFR over GMP's
#       mini-gmp (mini-gmp.h beside mpfr.h), built with Debian's emscripten:
#       HALORIN_WEB_QT_PREFIX, HALORIN_WEB_JPEG_PREFIX, HALORIN_WEB_MPFR_PREFIX, and emscripten's
#       environment (scripts/lib/emscripten.sh). With --core, MPFR alone, what the equations need.

# shellcheck source=scripts/lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=scripts/lib/debian-source.sh
. "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
# shellcheck source=scripts/lib/emscripten.sh
. "$(dirname "${BASH_SOURCE[0]}")/emscripten.sh"

library_packages()
{
    case $1 in
        windows)
            install_packages cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix \
                qt6-base-dev qt6-base-dev-tools ;;
        web)
            # m4 and the autotools for MPFR's configure.
            # fonttools cuts Qt's fonts down.
            install_packages emscripten cmake ninja-build dpkg-dev m4 autoconf automake libtool \
                qt6-base-dev qt6-base-dev-tools fonttools ;;
        *) echo "library_packages: windows or web, not '$1'" >&2; return 2 ;;
    esac
}

libraries()
{
    local target=$1 folder folder_lock
    shift
    case $target in
        windows) folder=$halorin_cache/mingw-w64 ;;
        web) folder=$halorin_cache/wasm ;;
        *) echo "libraries: windows or web, not '$target'" >&2; return 2 ;;
    esac
    library_packages "$target" >&2
    mkdir -p "$folder"
    exec {folder_lock}>"$folder/.lock"
    if ! flock -n "$folder_lock"; then
        echo "Waiting for the other build in $folder" >&2
        flock "$folder_lock"
    fi
    "libraries_$target" "$@"
    exec {folder_lock}>&-
}

# library_key NAME VERSION SALT OPTIONS...: a prefix's folder name, which changes with any of them.
library_key()
{
    local name=$1 version=$2 salt=$3
    shift 3
    printf '%s-%s-%s\n' "$name" "${version#*:}" \
        "$(printf '%s\n' "$@" "$salt" | sha256sum | cut -c1-12)"
}

# library_build LABEL PREFIX COMMAND...: unless PREFIX is complete, empties it and runs COMMAND,
# which installs into PREFIX, then marks it complete, so that an interrupted build is never taken
# for a finished one.
library_build()
{
    local label=$1 prefix=$2 start=$SECONDS
    shift 2
    [ ! -f "$prefix/.complete" ] || return 0
    echo "Building $label in $prefix" >&2
    rm -rf "$prefix"
    "$@"
    touch "$prefix/.complete"
    echo "$label built in $((SECONDS - start)) s" >&2
}

# cmake_install TOOLCHAIN PACKAGE VERSION PREFIX OPTIONS...: configures the Debian source with
# Ninja and TOOLCHAIN in a work folder of the cache, builds it and installs it into PREFIX.
cmake_install()
{
    local toolchain=$1 source prefix=$4
    source=$(debian_source "$2" "$3")
    shift 4
    cmake_install_from "$toolchain" "$source" "$prefix" "$@"
}

# cmake_install_from TOOLCHAIN SOURCE PREFIX OPTIONS...: cmake_install for a source folder.
cmake_install_from()
{
    local toolchain=$1 source=$2 prefix=$3 work
    shift 3
    work=$halorin_cache/work/$(basename "$(dirname "$prefix")")-$(basename "$prefix")
    rm -rf "$work"
    cmake -S "$source" -B "$work" -G Ninja --toolchain "$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
    cmake --build "$work" -j "$(nproc)" >&2
    cmake --install "$work" >&2
    rm -rf "$work"
}

libraries_windows()
{
    local toolchain=$halorin_root/cmake/mingw-w64-x86_64.cmake qt_version jpeg_version salt
    qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    jpeg_version=$(apt-cache policy libjpeg62-turbo-dev | awk '/Candidate:/ {print $2}')
    # The toolchain file's settings, not its path or its comments: every clone shares the build,
    # and editing a comment rebuilds nothing.
    salt=$(grep -vE '^[[:space:]]*(#|$)' "$toolchain" | sha256sum)
    # Features the program does not use are left out; Qt's bundled third-party libraries are
    # built in, so the shipped folder needs nothing from outside. Without the wintab headers
    # (dropped from Debian's source) the Windows plugin needs tablet events off; with OpenGL off,
    # dynamic GL too. Direct2D 1.1 only builds the Direct2D platform plugin, never shipped, which
    # would compile the Windows plugin a second time; Direct2D itself stays for the DirectWrite
    # font engine.
    local qt_options=(
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
        -DFEATURE_jpeg=OFF -DFEATURE_system_jpeg=OFF
        -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_direct2d1_1=OFF)
    local jpeg_options=(
        -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=ON -DENABLE_STATIC=OFF
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF)
    local qt jpeg
    qt=$halorin_cache/mingw-w64/$(library_key qt6-base "$qt_version" "$salt" "${qt_options[@]}")
    jpeg=$halorin_cache/mingw-w64/$(library_key libjpeg-turbo "$jpeg_version" "$salt" \
        "${jpeg_options[@]}")

    library_build "libjpeg-turbo $jpeg_version for MinGW-w64" "$jpeg" \
        cmake_install "$toolchain" libjpeg-turbo "$jpeg_version" "$jpeg" "${jpeg_options[@]}"
    library_build "Qt $qt_version for MinGW-w64" "$qt" \
        cmake_install "$toolchain" qt6-base "$qt_version" "$qt" "${qt_options[@]}" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    export HALORIN_WINDOWS_QT_PREFIX=$qt HALORIN_WINDOWS_JPEG_PREFIX=$jpeg
}

libraries_web()
{
    local qt_version jpeg_version gmp_version mpfr_version salt
    qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    jpeg_version=$(apt-cache policy libjpeg62-turbo-dev | awk '/Candidate:/ {print $2}')
    gmp_version=$(apt-cache policy libgmp-dev | awk '/Candidate:/ {print $2}')
    mpfr_version=$(apt-cache policy libmpfr-dev | awk '/Candidate:/ {print $2}')
    salt=$(dpkg-query -W -f='${Version}' emscripten)
    emscripten_environment "$halorin_cache/wasm"

    # The program uses Core, Gui and Widgets and the wasm platform plugin; the rest of qtbase is
    # left out, and so is what the page never reaches but would download: the Windows and the
    # style-sheet styles (the browser draws with Fusion), the item views a line edit's completer
    # would bring, the graphics view, the built-in MIME database, Markdown and ODF. Compiled for
    # size, as every byte is downloaded. Asyncify lets exec() wait for a modal window. OpenGL
    # stays on: the plugin draws with WebGL. Accessibility stays: the program's windows describe
    # themselves to it.
    local qt_options=(
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
        -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DQT_QMAKE_DEVICE_OPTIONS=QT_EMSCRIPTEN_ASYNCIFY=1
        -DFEATURE_thread=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
        -DFEATURE_style_windows=OFF -DFEATURE_style_stylesheet=OFF -DFEATURE_itemviews=OFF
        -DFEATURE_completer=OFF -DFEATURE_graphicsview=OFF -DFEATURE_mimetype_database=OFF
        -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
        -DFEATURE_textodfwriter=OFF
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF)
    # The platform's own fonts, which draw what the program's fonts do not, cut to the same
    # characters: most of their megabyte is scripts no window shows.
    local font_characters
    font_characters=$(cat "$halorin_root/app/web/font-characters.txt")
    # Qt 6.4's styles build without the item views only with the QHash header their private
    # header takes for granted (qtbase's qcommonstyle_p.h; it came through the item views).
    local qt_patch='/#include "qcommonstyle.h"/a #include <QtCore/qhash.h>'
    local jpeg_options=(
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-Oz -DENABLE_SHARED=OFF
        -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF)
    # MPFR over mini-gmp, GMP's single portable C file, which MPFR's build compiles into its own
    # library: no GMP to configure and build. Without thread-local state (no threads).
    local mpfr_options=(--host=none --disable-shared --enable-static --disable-thread-safe)
    local qt jpeg mpfr
    qt=$halorin_cache/wasm/$(library_key qt6-base "$qt_version" "$salt" "${qt_options[@]}" \
        "fonts $font_characters $(dpkg-query -W -f='${Version}' fonttools)" "patch $qt_patch")
    jpeg=$halorin_cache/wasm/$(library_key libjpeg-turbo "$jpeg_version" "$salt" \
        "${jpeg_options[@]}")
    mpfr=$halorin_cache/wasm/$(library_key mpfr "$mpfr_version" "$salt" "mini-gmp $gmp_version" \
        "${mpfr_options[@]}")

    library_build "MPFR $mpfr_version over mini-gmp $gmp_version for WebAssembly" "$mpfr" \
        mpfr_install "$mpfr_version" "$gmp_version" "$mpfr" "${mpfr_options[@]}"
    export HALORIN_WEB_MPFR_PREFIX=$mpfr
    [ "${1:-}" != --core ] || return 0
    library_build "libjpeg-turbo $jpeg_version for WebAssembly" "$jpeg" \
        cmake_install "$EMSCRIPTEN_TOOLCHAIN" libjpeg-turbo "$jpeg_version" "$jpeg" \
        "${jpeg_options[@]}"
    library_build "Qt $qt_version for WebAssembly" "$qt" \
        qt_web_install "$qt_version" "$qt" "$font_characters" "$qt_patch" "${qt_options[@]}" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    export HALORIN_WEB_QT_PREFIX=$qt HALORIN_WEB_JPEG_PREFIX=$jpeg
}

# qt_web_install VERSION PREFIX CHARACTERS SED OPTIONS...: qtbase for WebAssembly, from a copy of
# the source (hard links) whose fonts for the wasm platform hold only CHARACTERS (pyftsubset's
# --unicodes) and whose src/widgets/styles/qcommonstyle_p.h is edited by the sed script SED.
qt_web_install()
{
    local source copy fonts font
    source=$(debian_source qt6-base "$1")
    copy=$halorin_cache/work/wasm-$(basename "$2")-source
    fonts=src/3rdparty/wasm
    rm -rf "$copy"
    cp -al "$source" "$copy"
    for font in Vera DejaVuSans DejaVuSansMono; do
        # Unlinked first: the shared source keeps its own.
        rm "$copy/$fonts/$font.ttf"
        pyftsubset "$source/$fonts/$font.ttf" --output-file="$copy/$fonts/$font.ttf" \
            --unicodes="$3" --layout-features='*' --name-IDs='*' --name-languages='*' \
            --notdef-outline >&2
    done
    # sed -i writes a new file: the shared source keeps its own.
    sed -i "$4" "$copy/src/widgets/styles/qcommonstyle_p.h"
    cmake_install_from "$EMSCRIPTEN_TOOLCHAIN" "$copy" "$2" "${@:5}"
    rm -rf "$copy"
}

# mpfr_install MPFR_VERSION GMP_VERSION PREFIX OPTIONS...: MPFR's library and headers (mpfr.h and
# mini-gmp.h; its manual would need texinfo), configured out of tree with emcc as the C compiler.
mpfr_install()
{
    local source mini_gmp prefix=$3 work
    source=$(debian_source mpfr4 "$1")
    mini_gmp=$(debian_source gmp "$2")/mini-gmp
    shift 3
    # As Debian's own build (dh_autoreconf): its patches change configure.ac and Makefile.am.
    if [ ! -f "$source/.autoreconf" ]; then
        (cd "$source" && autoreconf -fi >&2)
        touch "$source/.autoreconf"
    fi
    work=$halorin_cache/work/wasm-$(basename "$prefix")
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" &&
        emconfigure "$source/configure" --prefix="$prefix" \
            --build="$(dpkg-architecture -q DEB_BUILD_GNU_TYPE)" CC_FOR_BUILD=gcc "$@" \
            --with-mini-gmp="$mini_gmp" >&2 &&
        emmake make -C src -j "$(nproc)" >&2 &&
        emmake make -C src install >&2)
    rm -rf "$work"
}
