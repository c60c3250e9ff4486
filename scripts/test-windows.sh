#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows leg: cross-builds the program and its whole test suite with MinGW-w64 in build-win/,
# against Qt and libjpeg built for that toolchain (scripts/windows-deps.sh, cached per machine),
# and runs the tests under Wine, the windows on Qt's offscreen platform. Installs the cross
# compiler, Wine, GoogleTest's sources and the fonts when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# The posix thread model: GoogleTest needs std::thread and std::mutex. The Liberation fonts are
# what Qt's offscreen platform draws the windows with under Wine (tests/CMakeLists.txt).
scripts/install-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest \
    fonts-liberation2

# Qt first, then libjpeg. The first run on a machine builds them (about 40 minutes on two cores).
mapfile -t prefixes < <(scripts/windows-deps.sh)
[ "${#prefixes[@]}" -eq 2 ] || { echo "windows-deps.sh gave no prefixes" >&2; exit 1; }
qt=${prefixes[0]}
jpeg=${prefixes[1]}

# The cross build's configuration. The prefixes go in as find roots: the toolchain file searches
# for libraries and packages inside them only. Qt's host tools (moc, uic, rcc) are Debian's.
build="build-win"
configure=(
    -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
    -DCMAKE_FIND_ROOT_PATH="$qt;$jpeg"
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DCMAKE_BUILD_TYPE=Release
    -DHALORIN_BUILD_BENCHMARKS=OFF
    -DHALORIN_GTEST_SOURCE_DIR=/usr/src/googletest
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/cmake/wine-run.sh"
)
# Configured afresh when the options changed: the cache would keep the paths found in old
# prefixes, and a generator it was made with.
fresh=()
stamp=$build/configure-options
if [ -f "$build/CMakeCache.txt" ] &&
    [ "$(cat "$stamp" 2>/dev/null)" != "$(printf '%s\n' "${configure[@]}")" ]; then
    fresh=(--fresh)
fi
# --no-warn-unused-cli: a configured build no longer reads the toolchain file and says so.
cmake -S . -B "$build" --no-warn-unused-cli "${fresh[@]}" "${configure[@]}"
printf '%s\n' "${configure[@]}" >"$stamp"
cmake --build "$build" -j "$(nproc)"

# A Wine prefix of the build's own, made once; no Mono or Gecko (nothing here needs them), no
# display. One server for the whole run, so that each test does not start and stop its own. The
# Unix locale fixed, as Wine derives the user's regional settings from it.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY LANGUAGE
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
mkdir -p "$WINEPREFIX"
# Fails when a server still runs for the prefix, which then serves this run.
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/.halorin-ready" ]; then
    "$wine" wineboot --init </dev/null >"$build/wineboot.log" 2>&1
    touch "$WINEPREFIX/.halorin-ready"
fi
ctest --test-dir "$build" --output-on-failure -j 2
