#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots: the information window as the program starts, then the
# calculator after Enter closed it, side by side, on Xvfb with openbox. Installs what is missing.
#   scripts/screenshot.sh                   docs/linux.png, build/'s program at the design's 96 dpi
#   scripts/screenshot.sh --scale 2         docs/linux@2x.png, with QT_SCALE_FACTOR=2
#   scripts/screenshot.sh --windows         docs/windows-wine.png, dist/'s Halorin.exe under Wine
#                                           (run scripts/build-windows.sh first); the frames are
#                                           openbox's, not Windows'
#   scripts/screenshot.sh [--scale N | --windows] OUTPUT.png
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh
usage() { echo "usage: scripts/screenshot.sh [--scale N | --windows] [OUTPUT.png]" >&2; exit 2; }

scale=1 windows=0
case ${1:-} in
    --scale) scale=${2:-}; shift 2 || usage ;;
    --windows) windows=1; shift ;;
    -*) usage ;;
esac
[ $# -le 1 ] || usage
[[ $scale =~ ^[1-9]$ ]] || { echo "scale must be a whole factor from 1 to 9" >&2; exit 2; }
if [ "$windows" = 1 ]; then
    output=${1:-docs/windows-wine.png}
elif [ "$scale" = 1 ]; then
    output=${1:-docs/linux.png}
else
    output=${1:-docs/linux@${scale}x.png}
fi

install_packages xvfb openbox xdotool imagemagick
if [ "$windows" = 1 ]; then
    install_packages wine64 fonts-liberation2
    program=$PWD/dist/Halorin-$(project_version CMakeLists.txt)-windows-x64/Halorin.exe
    [ -f "$program" ] || { echo "no $program: run scripts/build-windows.sh first" >&2; exit 1; }
else
    scripts/install-deps.sh
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc)" --target Halorin >/dev/null
fi

# shellcheck source=scripts/lib/x-session.sh
. scripts/lib/x-session.sh
scenario_begin halorin-screenshot 600
x_session_start "$work" $((800 * scale))x$((600 * scale)) || exit 1

if [ "$windows" = 1 ]; then
    # A fresh prefix, the fonts the windows name mapped as the installer scenario maps them.
    wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver64
    export WINEPREFIX=$work/prefix WINEDEBUG=-all LC_ALL=C.UTF-8
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    trap 'timeout 20 "$wineserver" -k 2>/dev/null || true; scenario_end' EXIT
    timeout 300 "$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"MS Sans Serif"="Liberation Sans"' '"Tahoma"="Liberation Sans"' \
        '"Courier New"="Liberation Mono"' >"$work/fonts.reg"
    timeout 60 "$wine" regedit /S "$("$wine" winepath -w "$work/fonts.reg" | tr -d '\r')" </dev/null
    "$wine" "$program" </dev/null >"$work/halorin.log" 2>&1 &
    pids+=($!)
    wait_seconds=120
else
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    # Scaled by Qt alone: the screen reports 96 dpi, so nothing else scales.
    QT_SCALE_FACTOR=$scale build/app/Halorin >/dev/null 2>&1 &
    pids+=($!)
    wait_seconds=20
fi

info=$(find_window "$wait_seconds" '^Halorin information$' | head -n 1)
sleep 2
import -window "$info" -frame "$work/information.png"
xdotool windowactivate --sync "$info" key Return
main=$(find_window "$wait_seconds" '^Halorin ?$' | head -n 1)
sleep 2
import -window "$main" -frame "$work/calculator.png"
xdotool windowactivate --sync "$main" key alt+F4
convert "$work/information.png" -size $((16 * scale))x1 xc:'#303030' "$work/calculator.png" \
    -background '#303030' -gravity north +append +repage "$output"
echo "$output"
