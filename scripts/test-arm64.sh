#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The arm64 leg: cross-builds the program and its whole test suite in build-arm64/ (preset arm64),
# runs the suite under qemu's user mode, as on amd64 (a skipped test fails the leg), then the
# arm64 package leg (scripts/test-package.sh --arch arm64). Installs what is missing
# (scripts/install-deps.sh --arch arm64).
#   scripts/test-arm64.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh
started=$SECONDS
step() { echo "test-arm64: $* ($((SECONDS - started)) s)"; }

scripts/install-deps.sh --arch arm64
step "packages"

build="build-arm64"
cmake --preset arm64
cmake --build --preset arm64 -j "$(nproc)"
step "cross build"

# A private session bus, as scripts/test.sh runs the suite.
status=0
dbus-run-session -- ctest --preset arm64 -j "$(nproc)" 2>&1 \
    | tee "$build/ctest.log" || status=$?
if [ "$status" != 0 ]; then
    # Under qemu weston 10 now and then never draws the information window that XWayland has
    # committed (docs/testing.md, arm64): the Wayland scenario alone gets up to four more runs.
    failed=$(failed_tests "$build")
    [ "$failed" = wayland.wayland_scenario ] || exit "$status"
    echo "test-arm64: wayland.wayland_scenario failed; run again, up to four times"
    dbus-run-session -- ctest --preset arm64 --tests-regex '^wayland\.wayland_scenario$' \
        --repeat until-pass:4 2>&1 | tee -a "$build/ctest.log"
fi
if grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Skipped|Not Run)' "$build/ctest.log"; then
    echo "test-arm64: tests were skipped under qemu" >&2
    exit 1
fi
step "the suite under qemu"

scripts/test-package.sh --arch arm64
step "the arm64 package"
