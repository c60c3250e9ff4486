#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows leg: builds Halorin for Windows with its tests and packages (scripts/build-windows.sh,
# in build-win/ and dist/), runs the whole test suite under Wine, the windows on Qt's offscreen
# platform, and then the installer scenario on the packages. Installs what is missing.
#   scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh

# The Liberation fonts are what Qt's offscreen platform draws the windows with under Wine
# (tests/CMakeLists.txt).
install_packages wine64 fonts-liberation2
scripts/build-windows.sh
build="build-win"

# The suite, in a subshell: the scenario below makes its own prefixes and chooses its own locale.
(
    # A Wine prefix of the build's own, made once; no Mono or Gecko (nothing here needs them), no
    # display. One server for the whole run, so that each test does not start and stop its own.
    # The Unix locale fixed, as Wine derives the user's regional settings from it.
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
    # Under Wine a test now and then fails at its start (docs/testing.md, Wine): the failed tests
    # get one more run, named here; a second failure ends the leg.
    if ! ctest --preset windows -j 2; then
        echo "test-windows: run again: $(failed_tests "$build" | tr '\n' ' ')"
        ctest --preset windows --rerun-failed --output-on-failure
    fi
)

# The packages as a user meets them.
tests/windows/installer_scenario.sh dist
