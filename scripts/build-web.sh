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
