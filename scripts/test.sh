#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh             release build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --portable  the core and halorin-derive over the software extended format, in
#                               build-portable/; the windows over it run in the arm64 leg
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
gui=()
case "${1:-}" in
    --sanitize)
        build="build-asan"
        options+=(-DHALORIN_SANITIZE=ON -DHALORIN_BUILD_BENCHMARKS=OFF) ;;
    --portable)
        # The windows over this format are what arm64 users run: scripts/test-arm64.sh tests them.
        build="build-portable"
        gui=(-DHALORIN_BUILD_GUI=OFF)
        options+=(-DHALORIN_PORTABLE_EXTENDED=ON -DHALORIN_BUILD_BENCHMARKS=OFF) ;;
    "") ;;
    *) echo "usage: scripts/test.sh [--sanitize | --portable]" >&2; exit 2 ;;
esac

cmake -S . -B "$build" "${options[@]}" "${gui[@]}"
cmake --build "$build" -j "$(nproc)"
# A private session bus, so that nothing the GUI tests start on a bus outlives them.
dbus-run-session -- ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
