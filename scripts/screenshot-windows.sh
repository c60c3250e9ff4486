#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's screenshots, as scripts/screenshot.sh takes the Linux ones: the information
# window as the program starts, then the calculator after Enter closed it, side by side. Runs
# dist/'s Halorin.exe under Wine in a fresh prefix, on Xvfb with openbox (so the frames are
# openbox's, not Windows'), the fonts the windows name mapped as the installer scenario maps
# them. Run after scripts/build-windows.sh.
#   scripts/screenshot-windows.sh [OUTPUT.png]      docs/windows-wine.png by default
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/windows-wine.png}

scripts/install-packages.sh wine64 xvfb openbox xdotool imagemagick fonts-liberation2
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
program=$PWD/dist/Halorin-$version-windows-x64/Halorin.exe
[ -f "$program" ] || { echo "no $program: run scripts/build-windows.sh first" >&2; exit 1; }

source scripts/lib/x-session.sh
scenario_begin halorin-screenshot-windows 600
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver64
export WINEPREFIX=$work/prefix WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'timeout 20 "$wineserver" -k 2>/dev/null || true; scenario_end' EXIT

x_session_start "$work" 800x600 || exit 1
timeout 300 "$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"MS Sans Serif"="Liberation Sans"' '"Tahoma"="Liberation Sans"' \
    '"Courier New"="Liberation Mono"' >"$work/fonts.reg"
timeout 60 "$wine" regedit /S "$("$wine" winepath -w "$work/fonts.reg" | tr -d '\r')" </dev/null

"$wine" "$program" </dev/null >"$work/halorin.log" 2>&1 &
pids+=($!)
info=$(find_window 120 '^Halorin information$' | head -n 1)
sleep 2
import -window "$info" -frame "$work/information.png"
xdotool windowactivate --sync "$info" key Return
main=$(find_window 60 '^Halorin ?$' | head -n 1)
sleep 2
import -window "$main" -frame "$work/calculator.png"
xdotool windowactivate --sync "$main" key alt+F4
convert "$work/information.png" -size 16x1 xc:'#303030' "$work/calculator.png" \
    -background '#303030' -gravity north +append +repage "$output"
echo "$output"
