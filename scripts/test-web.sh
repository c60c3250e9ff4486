#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The WebAssembly leg: the core's tests (the equations over the software extended format, the
# number texts, the floating-point errors, the browser's platform layers) built with Debian's
# emscripten in build-web-core/ (preset web-core) and run by node; then the page
# (scripts/build-web.sh, dist/halorin-web/), driven in Debian's Chromium by the suite's browser
# test (tests/web/) against the native texts, built in build-web-test/ (preset web-test); and the
# same test against the page with emscripten's run-time checks (dist/halorin-web-checked/).
# Installs what is missing; puppeteer-core comes from npm into the cache, pinned by
# tests/web/package-lock.json.
#   scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/libraries.sh
. scripts/lib/libraries.sh
started=$SECONDS
step() { echo "test-web: $* ($((SECONDS - started)) s)"; }

# Sets HALORIN_WEB_MPFR_PREFIX and emscripten's environment, which the preset reads.
libraries web --core
step "MPFR for WebAssembly"

# GoogleTest from Debian's sources (libgtest-dev), built with emcc as the Windows leg builds it.
# Node 18 and later have fetch, which the loader of emscripten 3.1.6 then takes for the .wasm
# file's path and fails: the preset's node runs without it, and the loader reads the file.
cmake --preset web-core
cmake --build --preset web-core -j "$(nproc)"
step "build"

ctest --preset web-core -j "$(nproc)"
step "the core's tests under node"

scripts/build-web.sh
scripts/build-web.sh --checked
step "the page's folders"

install_packages chromium nodejs dbus
# Debian's nodejs comes without npm; a node from elsewhere may bring its own.
command -v npm >/dev/null || install_packages npm
modules=$(web_test_modules)
if [ ! -d "$modules/node_modules" ]; then
    rm -rf "$modules.partial"
    mkdir -p "$modules.partial"
    cp tests/web/package.json tests/web/package-lock.json "$modules.partial/"
    (cd "$modules.partial" && npm ci --ignore-scripts --no-audit --no-fund >&2)
    rm -rf "$modules"
    mv "$modules.partial" "$modules"
fi
step "puppeteer-core"

# The native side of the comparison in a tree of its own, which builds only what the test runs.
scripts/install-deps.sh
cmake --preset web-test "-DHALORIN_WEB_PAGE=$PWD/dist/halorin-web" \
    "-DHALORIN_WEB_CHECKED_PAGE=$PWD/dist/halorin-web-checked" \
    "-DHALORIN_WEB_TEST_MODULES=$modules/node_modules"
cmake --build --preset web-test -j "$(nproc)" --target web_reference_texts
dbus-run-session -- ctest --preset web-test
step "the browser test"
