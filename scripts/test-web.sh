#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The WebAssembly leg, so far the core: the equations over the software extended format, the
# number texts and the floating-point errors, built with Debian's emscripten in build-web-core/
# (scripts/web-deps.sh --core builds GMP and MPFR for it, cached), and each test program run by
# node, the JavaScript engine of Chromium's family. Installs what is missing.
#   scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
step() { echo "test-web: $* ($((SECONDS - started)) s)"; }

mpfr_prefix=$(scripts/web-deps.sh --core)
# shellcheck source=scripts/lib/emscripten.sh
. scripts/lib/emscripten.sh
emscripten_environment "${HALORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halorin}/wasm"
step "GMP and MPFR for WebAssembly"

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
