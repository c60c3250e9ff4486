#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh             release build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = --sanitize ]; then
    build=build-asan
    options+=(-DHALORIN_SANITIZE=ON -DHALORIN_BUILD_BENCHMARKS=OFF)
fi

cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j "$(nproc)"
# A private session bus, so that nothing the GUI tests start on a bus outlives them.
dbus-run-session -- ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
