#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# halorin-derive's throughput and memory on a generated cast (default 10 million scans, CSV),
# beside the same job done with TEOS-10's Python library, numpy and pandas
# (bench/derive/python_pipeline.py) on the same file, in the same run. halorin-derive runs with
# the x87 unit and with the software extended format (what arm64 and the browser compute with),
# each on one thread and on every core. Prints a table: seconds, scans/s, MB/s of input, peak
# memory, and the ratio to the Python pipeline's throughput.
#   bench/derive.sh [SCANS]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh
scans=${1:-10000000}
install_packages cmake g++ libcli11-dev zlib1g-dev libmpfr-dev python3-gsw \
    python3-numpy python3-pandas time >&2

# Release trees of the program alone: the x87 unit, and the software format forced.
for kind in x87 software; do
    software=OFF
    [ "$kind" = x87 ] || software=ON
    cmake -S . -B "build-bench-$kind" -DCMAKE_BUILD_TYPE=Release -DHALORIN_BUILD_GUI=OFF \
        -DBUILD_TESTING=OFF -DHALORIN_BUILD_BENCHMARKS=OFF -DHALORIN_SOFTWARE_EXTENDED=$software \
        >/dev/null
    cmake --build "build-bench-$kind" -j "$(nproc)" --target halorin-derive >/dev/null
done

work=$(mktemp -d "${TMPDIR:-/tmp}/halorin-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/derive/make_cast.py "$scans" >"$work/cast.csv"
megabytes=$(stat -c %s "$work/cast.csv" | awk '{print $1 / 1e6}')
echo "cast: $scans scans, $megabytes MB of CSV; $(nproc) cores; $(date -u +%F), $(git rev-parse --short HEAD)"

# Runs a command on the cast and prints its row of the table; the Python pipeline's scans/s
# becomes the reference of the rows after it.
reference=
measure()
{
    local label=$1
    shift
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null
    read -r seconds kilobytes <"$work/time"
    local rate
    rate=$(awk -v n="$scans" -v s="$seconds" 'BEGIN {printf "%.0f", n / s}')
    [ -n "$reference" ] || reference=$rate
    awk -v l="$label" -v s="$seconds" -v r="$rate" -v mb="$megabytes" -v k="$kilobytes" \
        -v ref="$reference" 'BEGIN {printf "| %-44s | %8.2f | %10d | %7.1f | %7.1f | %5.2f |\n",
            l, s, r, mb / s, k / 1024, r / ref}'
}

echo "| run | s | scans/s | MB/s | peak MB | x Python |"
echo "|---|---:|---:|---:|---:|---:|"
measure "Python: gsw $(/usr/bin/python3 -c 'import gsw; print(gsw.__version__)'), pandas, numpy" \
    /usr/bin/python3 bench/derive/python_pipeline.py "$work/cast.csv" "$work/python.csv" 45
options=(--quiet --latitude 45 --pressure PRES --temperature TEMP:its90 --conductivity COND:S/m)
for kind in x87 software; do
    for jobs in 1 "$(nproc)"; do
        measure "halorin-derive, $kind, $jobs thread(s)" "build-bench-$kind/derive/halorin-derive" \
            "${options[@]}" --jobs "$jobs" "$work/cast.csv" -o "$work/derived.csv"
    done
done
