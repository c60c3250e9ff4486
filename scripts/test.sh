#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh             release build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --portable  the equations over the software extended format, in build-portable/
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build
# The browser build's test belongs to scripts/test-web.sh.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALORIN_WEB_PAGE=)
case "${1:-}" in
    --sanitize)
        build="build-asan"
        options+=(-DHALORIN_SANITIZE=ON -DHALORIN_BUILD_BENCHMARKS=OFF) ;;
    --portable)
        build="build-portable"
        options+=(-DHALORIN_PORTABLE_EXTENDED=ON -DHALORIN_BUILD_BENCHMARKS=OFF) ;;
    "") ;;
    *) echo "usage: scripts/test.sh [--sanitize | --portable]" >&2; exit 2 ;;
esac

cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j "$(nproc)"
# A private session bus, so that nothing the GUI tests start on a bus outlives them.
dbus-run-session -- ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
