#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build's figures: the sizes of dist/halorin-web/ as built and as sent (gzip -9, and
# brotli for a server that has it), the time to the information window's first frame in headless
# Chromium on this machine and on an emulated slow line (bench/web/first_frame.mjs), and, in the
# same run, the native program's start-up (bench/startup/startup_bench.sh). Run
# scripts/build-web.sh and scripts/test-web.sh first (the latter fetches puppeteer-core into the
# cache).
#   bench/web.sh [RUNS]      (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh
runs=${1:-5}
page=dist/halorin-web
install_packages brotli chromium >&2

echo "file sizes, bytes: raw, gzip -9, brotli -q 11"
total_raw=0 total_gzip=0 total_brotli=0
for file in $(cd "$page" && find . -type f ! -name '*.gz' ! -name '*.br' -printf '%P\n' | LC_ALL=C sort); do
    raw=$(stat -c %s "$page/$file")
    gz=$(gzip -9 -n -c "$page/$file" | wc -c)
    br=$(brotli -q 11 -c "$page/$file" | wc -c)
    printf '  %-22s %10d %10d %10d\n' "$file" "$raw" "$gz" "$br"
    total_raw=$((total_raw + raw)) total_gzip=$((total_gzip + gz)) total_brotli=$((total_brotli + br))
done
printf '  %-22s %10d %10d %10d\n' "all" "$total_raw" "$total_gzip" "$total_brotli"

modules=$(web_test_modules)
node bench/web/first_frame.mjs --page "$page" --modules "$modules/node_modules" --runs "$runs"

echo "native start-up, the same machine:"
bench/startup/startup_bench.sh "$runs"
