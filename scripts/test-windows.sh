#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows leg: cross-builds everything that needs no Qt (the equations, the number texts, the
# platform layers and their tests) with MinGW-w64 in build-win/ and runs the tests under Wine.
# Installs the cross compiler, Wine and GoogleTest's sources when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# The posix thread model: GoogleTest needs std::thread and std::mutex.
scripts/install-packages.sh cmake g++-mingw-w64-x86-64-posix wine64 googletest

build=build-win
# --no-warn-unused-cli: a configured build no longer reads the toolchain file and says so.
cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake --no-warn-unused-cli \
    -DCMAKE_BUILD_TYPE=Release \
    -DHALORIN_BUILD_GUI=OFF -DHALORIN_BUILD_BENCHMARKS=OFF \
    -DHALORIN_GTEST_SOURCE_DIR=/usr/src/googletest \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/cmake/wine-run.sh"
cmake --build "$build" -j "$(nproc)"

# A Wine prefix of the build's own, made once; no Mono or Gecko (nothing here needs them), no
# display. One server for the whole run, so that each test does not start and stop its own.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineserver=/usr/lib/wine/wineserver64
mkdir -p "$WINEPREFIX"
# Fails when a server still runs for the prefix, which then serves this run.
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    /usr/lib/wine/wine64 wineboot --init </dev/null >"$build/wineboot.log" 2>&1
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
