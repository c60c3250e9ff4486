#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Halorin for the browser and writes the page's folder, dist/halorin-web/:
#   index.html, start.js              the page, which loads and starts the program
#   Halorin.js, Halorin.wasm          emscripten's module and the program
#   Halorin.{js,wasm}.{br,gz}         the same, compressed (brotli, gzip), for a server that sends
#                                     them as they are
#   manifest.webmanifest, halorin.svg, halorin-*.png    what installs the page as an app
#   service-worker.js                 keeps every file, so the page opens without a connection
# built in build-web/ (preset web) against the cached Qt, libjpeg and MPFR for WebAssembly
# (scripts/build-libraries.sh web). Installs what is missing. The same commit gives the same
# bytes. With --checked, the same page linked with emscripten's run-time checks, which trap where
# the release build would go wrong unseen (a function Asyncify was not told may wait, among them),
# in build-web-checked/ (preset web-checked) and dist/halorin-web-checked/, for the browser test,
# without the compressed copies.
#   scripts/build-web.sh [--checked]
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/libraries.sh
. scripts/lib/libraries.sh
started=$SECONDS
step() { echo "build-web: $* ($((SECONDS - started)) s)"; }

# fonttools cuts the embedded fonts down.
install_packages cmake ninja-build fonttools fonts-liberation2 gzip brotli git
# Sets the HALORIN_WEB_*_PREFIX and emscripten's environment the preset reads.
libraries web
step "Qt for WebAssembly in $HALORIN_WEB_QT_PREFIX"

preset=web
case ${1:-} in
    '') ;;
    --checked) preset=web-checked ;;
    *) echo "usage: scripts/build-web.sh [--checked]" >&2; exit 2 ;;
esac
build=build-$preset
# Qt's toolchain file (what Qt's qt-cmake passes) loads emscripten's; the tests run in the
# browser, from the page's folder.
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
step "the program"

# The page's folder by the build's install rules; every file gets the commit's time.
epoch=$(git log -1 --format=%ct)
out=dist/halorin-${preset}
rm -rf "$out"
cmake --install "$build" --prefix "$out" >/dev/null
touch -d "@$epoch" "$out" "$out"/*
sizes="Halorin.wasm $(stat -c %s "$out/Halorin.wasm")"
for copy in gz br; do
    [ ! -f "$out/Halorin.wasm.$copy" ] || sizes+=", .$copy $(stat -c %s "$out/Halorin.wasm.$copy")"
done
step "$out: $(du -sb "$out" | cut -f1) bytes, $sizes"
