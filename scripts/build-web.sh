#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Halorin for the browser and writes the page's folder, dist/halorin-web/:
#   index.html, start.js              the page, which starts the program with Qt's loader
#   qtloader.js, Halorin.js, Halorin.wasm    Qt's loader, emscripten's module and the program
#   Halorin.{js,wasm}.{br,gz}         the same, compressed (brotli, gzip), for a server that sends
#                                     them as they are
#   manifest.webmanifest, halorin.svg, halorin-*.png    what installs the page as an app
#   service-worker.js                 keeps every file, so the page opens without a connection
# against Qt, libjpeg and MPFR built for WebAssembly by scripts/web-deps.sh (cached), in
# build-web/. Installs what is missing. The same commit gives the same bytes.
#   scripts/build-web.sh
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
started=$SECONDS
step() { echo "build-web: $* ($((SECONDS - started)) s)"; }

# fonttools cuts the embedded fonts down.
scripts/install-packages.sh cmake ninja-build fonttools fonts-liberation2 gzip brotli git
prefixes=$(scripts/web-deps.sh)
qt=$(sed -n 1p <<<"$prefixes")
jpeg=$(sed -n 2p <<<"$prefixes")
mpfr=$(sed -n 3p <<<"$prefixes")
if [ ! -x "$qt/bin/qt-cmake" ] || [ ! -d "$jpeg" ] || [ ! -d "$mpfr" ]; then
    echo "scripts/web-deps.sh gave no prefixes" >&2
    exit 1
fi
# shellcheck source=scripts/lib/emscripten.sh
. scripts/lib/emscripten.sh
emscripten_environment "${HALORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halorin}/wasm"
step "Qt for WebAssembly in $qt"

build="build-web"
# Qt's toolchain file loads emscripten's; the tests run in the browser, from the page's folder.
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DQT_CHAINLOAD_TOOLCHAIN_FILE="$EMSCRIPTEN_TOOLCHAIN" \
    -DQT_HOST_PATH=/usr -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DHALORIN_BUILD_BENCHMARKS=OFF "-DCMAKE_FIND_ROOT_PATH=$jpeg;$mpfr" >/dev/null
cmake --build "$build" -j "$(nproc)"
step "the program"

# The page's folder by the build's install rules; every file gets the commit's time.
epoch=$(git log -1 --format=%ct)
out=dist/halorin-web
rm -rf "$out"
cmake --install "$build" --prefix "$out" >/dev/null
touch -d "@$epoch" "$out" "$out"/*
step "$out: $(du -sb "$out" | cut -f1) bytes, Halorin.wasm $(stat -c %s "$out/Halorin.wasm"), gzip $(stat -c %s "$out/Halorin.wasm.gz"), brotli $(stat -c %s "$out/Halorin.wasm.br")"
