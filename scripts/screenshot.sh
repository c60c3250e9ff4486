#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots: the information window as the program starts, then the
# calculator after Enter closed it, side by side. Runs the built program under Xvfb with openbox;
# installs the X tools and ImageMagick when they are missing.
#   scripts/screenshot.sh                 docs/linux.png at the design's 96 dpi
#   scripts/screenshot.sh --scale 2       docs/linux@2x.png with QT_SCALE_FACTOR=2
#   scripts/screenshot.sh [--scale N] OUTPUT.png
set -euo pipefail
cd "$(dirname "$0")/.."
scale=1
if [ "${1:-}" = --scale ]; then
    scale=${2:?--scale needs a factor}
    shift 2
fi
[[ $scale =~ ^[1-9]$ ]] || { echo "scale must be a whole factor from 1 to 9" >&2; exit 2; }
default_output=docs/linux.png
[ "$scale" = 1 ] || default_output=docs/linux@${scale}x.png
output=${1:-$default_output}

scripts/install-packages.sh xvfb openbox xdotool imagemagick
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Halorin >/dev/null

source scripts/lib/x-session.sh
scenario_begin halorin-screenshot

x_session_start "$work" $((800 * scale))x$((600 * scale)) || exit 1
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
# Scaled by Qt alone: the screen reports 96 dpi, so nothing else scales.
QT_SCALE_FACTOR=$scale build/app/Halorin >/dev/null 2>&1 &
pids+=($!)

info=$(timeout 20 xdotool search --sync --onlyvisible --name '^Halorin information$' | head -n 1)
sleep 2
import -window "$info" -frame "$work/information.png"
xdotool windowactivate --sync "$info" key Return
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Halorin $' | head -n 1)
sleep 1
import -window "$main" -frame "$work/calculator.png"
convert "$work/information.png" -size $((16 * scale))x1 xc:'#303030' "$work/calculator.png" \
    -background '#303030' -gravity north +append +repage "$output"
echo "$output"
