#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the icon's PNG sizes from its two drawings: halorin-small.svg for 16, 22 and 24 px,
# halorin.svg from 32 px up. The PNGs are committed beside this script, so that building needs
# no SVG renderer; run it again after changing a drawing. Installs rsvg-convert
# (librsvg2-bin) when it is missing.
#   data/icons/make_icons.sh
set -euo pipefail
cd "$(dirname "$0")"

if ! command -v rsvg-convert >/dev/null; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends librsvg2-bin
fi

for size in 16 22 24 32 48 64 128 256; do
    drawing=halorin.svg
    [ "$size" -ge 32 ] || drawing=halorin-small.svg
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "halorin-$size.png" "$drawing"
done
