#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and memory of Halorin beside the desktop calculators a user would otherwise
# open (SpeedCrunch and galculator), measured in the same run on one X server.
#   bench/startup/startup_bench.sh [RUNS]      (default 15 runs of each, after one warm-up)
# Start-up: from the fork of the program to the MapNotify of its first titled window
# (map_waiter.c), under Xvfb with openbox. Memory: VmRSS and Pss of the process one second
# after its calculator window is shown; for Halorin that is after Enter closed the
# information window it opens first. Prints a Markdown table of median, min and max.
# Installs what it needs when missing; not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-15}

# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh
# The table comes out on stdout through descriptor 5; all else goes to stderr.
exec 5>&1 1>&2
install_packages xvfb openbox xdotool libx11-dev speedcrunch galculator dbus-daemon
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target Halorin >/dev/null

source scripts/lib/x-session.sh
scenario_begin halorin-startup

cc -O2 -Wall -Wextra -o "$work/map_waiter" bench/startup/map_waiter.c -lX11

# A fresh home, so that no earlier configuration of the calculators changes what they load. All
# three programs share one private session bus, as on a desktop.
x_session_start "$work" 1280x1024 bus || exit 1

declare -A command=(
    [Halorin]="$PWD/build/app/Halorin"
    [SpeedCrunch]=/usr/bin/speedcrunch
    [galculator]=/usr/bin/galculator)
names=(Halorin SpeedCrunch galculator)

# One run: prints "MILLISECONDS RSS_KIB PSS_KIB".
measure()
{
    local name=$1 out=$work/waiter.out pid ms window
    : >"$out"
    "$work/map_waiter" -t 30 "${command[$name]}" >"$out" 2>"$work/program.log" &
    local waiter=$!
    for _ in $(seq 600); do
        [ -s "$out" ] && break
        kill -0 "$waiter" 2>/dev/null || { cat "$work/program.log" >&2; return 1; }
        sleep 0.05
    done
    read -r pid ms window <"$out"
    if [ "$name" = Halorin ]; then
        xdotool windowactivate --sync "$window" key Return
        timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Halorin $' >/dev/null
    fi
    sleep 1
    local rss pss
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
    kill "$pid"
    wait "$waiter" || true
    echo "$ms $rss $pss"
}

# Warm the page cache and the font caches once for each, then interleave the runs so that
# all three meet the same machine state.
for name in "${names[@]}"; do measure "$name" >/dev/null; done
for run in $(seq "$runs"); do
    for name in "${names[@]}"; do
        echo "$name $(measure "$name")" >>"$work/results"
    done
    echo "run $run of $runs done" >&2
done

{
    echo "| program | first window mapped, ms (median, min–max) | resident memory, MiB (median, min–max) | proportional (Pss), MiB (median) |"
    echo "|---|---|---|---|"
} >&5
for name in "${names[@]}"; do
    awk -v name="$name" '$1 == name {print $2, $3, $4}' "$work/results" | python3 -c '
import statistics, sys
rows = [list(map(float, line.split())) for line in sys.stdin]
ms, rss, pss = ([row[i] for row in rows] for i in range(3))
mib = lambda kib: kib / 1024
print(f"| {sys.argv[1]} | {statistics.median(ms):.0f} ({min(ms):.0f}–{max(ms):.0f}) "
      f"| {mib(statistics.median(rss)):.1f} ({mib(min(rss)):.1f}–{mib(max(rss)):.1f}) "
      f"| {mib(statistics.median(pss)):.1f} |")' "$name"
done >&5
echo "($runs runs each, $(nproc) cores, $(date -u +%Y-%m-%d))" >&5
