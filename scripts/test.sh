#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh             release build in build/ (preset native)
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --software  the core and halorin-derive over the software extended format, in
#                               build-software/; the windows over it run in the arm64 leg
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

case "${1:-}" in
    --sanitize) preset=sanitize ;;
    # The windows over this format are what arm64 users run: scripts/test-arm64.sh tests them.
    --software) preset=software ;;
    "") preset=native ;;
    *) echo "usage: scripts/test.sh [--sanitize | --software]" >&2; exit 2 ;;
esac

cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
# A private session bus, so that nothing the GUI tests start on a bus outlives them.
dbus-run-session -- ctest --preset "$preset" -j "$(nproc)"
