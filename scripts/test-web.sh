#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The WebAssembly leg. First the core: the equations over the software extended format, the
# number texts, the floating-point errors and the browser's platform layers, built with Debian's
# emscripten in build-web-core/ (scripts/web-deps.sh --core builds MPFR for it, cached),
# each test program run by node, the JavaScript engine of Chromium's family. Then the program:
# scripts/build-web.sh writes dist/halorin-web/, and the suite's browser test (tests/web/) drives
# it in Debian's Chromium against the native texts, built in build-web-test/. Installs what is missing;
# puppeteer-core comes from npm into the cache, pinned by tests/web/package-lock.json.
#   scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
step() { echo "test-web: $* ($((SECONDS - started)) s)"; }

mpfr_prefix=$(scripts/web-deps.sh --core)
# shellcheck source=scripts/lib/emscripten.sh
. scripts/lib/emscripten.sh
emscripten_environment "${HALORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halorin}/wasm"
step "MPFR for WebAssembly"

build="build-web-core"
# GoogleTest from Debian's sources (libgtest-dev), built with emcc as the Windows leg builds it.
# Node 18 and later have fetch, which the loader of emscripten 3.1.6 then takes for the .wasm
# file's path and fails; without it, the loader reads the file.
cmake -S . -B "$build" --toolchain "$EMSCRIPTEN_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DHALORIN_BUILD_GUI=OFF -DHALORIN_BUILD_BENCHMARKS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$mpfr_prefix" -DHALORIN_GTEST_SOURCE_DIR=/usr/src/googletest \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
cmake --build "$build" -j "$(nproc)"
step "build"

ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
step "the core's tests under node"

scripts/build-web.sh
step "the page's folder"

scripts/install-packages.sh chromium nodejs dbus
# Debian's nodejs comes without npm; a node from elsewhere may bring its own.
command -v npm >/dev/null || scripts/install-packages.sh npm
cache=${HALORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halorin}
modules=$cache/npm/$(cat tests/web/package.json tests/web/package-lock.json | sha256sum | cut -c1-12)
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
cmake -S . -B build-web-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALORIN_BUILD_BENCHMARKS=OFF \
    "-DHALORIN_WEB_PAGE=$PWD/dist/halorin-web" "-DHALORIN_WEB_TEST_MODULES=$modules/node_modules"
cmake --build build-web-test -j "$(nproc)" --target web_reference_texts
dbus-run-session -- ctest --test-dir build-web-test --output-on-failure -L web
step "the browser test"
