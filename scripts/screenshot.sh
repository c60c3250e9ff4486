#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot: the information window as the program starts, then the
# calculator after Enter closed it, side by side in docs/windows.png. Runs the built program
# under Xvfb with openbox; installs the X tools and ImageMagick when they are missing.
#   scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/windows.png}

missing=()
for p in xvfb openbox xdotool imagemagick; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Halorin >/dev/null

work=$(mktemp -d)
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display XDG_RUNTIME_DIR=$work
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
unset QT_QPA_PLATFORM
build/app/Halorin >/dev/null 2>&1 &
pids+=($!)

info=$(timeout 20 xdotool search --sync --onlyvisible --name '^Halorin information$' | head -n 1)
sleep 2
import -window "$info" -frame "$work/information.png"
xdotool windowactivate --sync "$info" key Return
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Halorin $' | head -n 1)
sleep 1
import -window "$main" -frame "$work/calculator.png"
convert "$work/information.png" -size 16x1 xc:'#303030' "$work/calculator.png" \
    -background '#303030' -gravity north +append "$output"
echo "$output"
