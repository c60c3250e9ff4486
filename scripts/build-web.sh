#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Halorin for the browser and writes the page's folder, dist/halorin-web/:
#   index.html, start.js              the page, which starts the program with Qt's loader
#   qtloader.js, Halorin.js, Halorin.wasm    Qt's loader, emscripten's module and the program
#   Halorin.{js,wasm}.{br,gz}         the same, compressed (brotli, gzip), for a server that sends
#                                     them as they are
#   manifest.webmanifest, halorin.svg, halorin-*.png    what installs the page as an app
#   service-worker.js                 keeps every file, so the page opens without a connection
# built in build-web/ (preset web) against the cached Qt, libjpeg and MPFR for WebAssembly
# (scripts/build-libraries.sh web). Installs what is missing. The same commit gives the same
# bytes.
#   scripts/build-web.sh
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

build="build-web"
# Qt's toolchain file (what Qt's qt-cmake passes) loads emscripten's; the tests run in the
# browser, from the page's folder.
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
step "the program"

# Every file gets the commit's time, so that a zip of the folder is the same each time.
epoch=$(git log -1 --format=%ct)
description=$(sed -n 's/^ *DESCRIPTION "\(.*\)"$/\1/p' CMakeLists.txt)
out=dist/halorin-web
rm -rf "$out"
mkdir -p "$out"
cp "$build/app/Halorin.js" "$build/app/Halorin.wasm" "$build/app/qtloader.js" web/start.js "$out/"
for file in index.html manifest.webmanifest; do
    sed "s|@HALORIN_DESCRIPTION@|$description|g" "web/$file" >"$out/$file"
done
cp data/icons/halorin.svg data/icons/halorin-32.png data/icons/halorin-128.png \
    data/icons/halorin-256.png "$out/"
# The worker's list: every file but itself and the compressed copies, which the server sends in
# place of the originals; its cache is named after their contents.
mapfile -t files < <(cd "$out" && find . -type f -printf '%P\n' | LC_ALL=C sort)
hash=$(cd "$out" && sha256sum "${files[@]}" | sha256sum | cut -c1-16)
list="'./'"
for file in "${files[@]}"; do
    list+=", '$file'"
done
sed -e "s|@HALORIN_WEB_HASH@|$hash|" -e "s|@HALORIN_WEB_FILES@|$list|" web/service-worker.js \
    >"$out/service-worker.js"
for file in Halorin.wasm Halorin.js; do
    gzip -9 -n -c "$out/$file" >"$out/$file.gz"
    brotli -q 11 -c "$out/$file" >"$out/$file.br"
done
chmod 644 "$out"/*
touch -d "@$epoch" "$out" "$out"/*
step "$out: $(du -sb "$out" | cut -f1) bytes, Halorin.wasm $(stat -c %s "$out/Halorin.wasm"), gzip $(stat -c %s "$out/Halorin.wasm.gz"), brotli $(stat -c %s "$out/Halorin.wasm.br")"
