#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rough arm64 figures: the equations benchmark and the calculator's recalculation, cross-built
# for arm64 (the software extended format) in build-arm64-bench/ and run under qemu's user mode.
# qemu translates every instruction, so the times are the emulator's, not an arm64 processor's;
# they show the order of magnitude only. Installs what is missing (scripts/install-deps.sh --arch
# arm64 and Google Benchmark for arm64).
#   bench/arm64.sh [BENCHMARK_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh

scripts/install-deps.sh --arch arm64
install_packages libbenchmark-dev:arm64

build="build-arm64-bench"
cmake -S . -B "$build" --toolchain cmake/aarch64-linux-gnu.cmake --no-warn-unused-cli \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALORIN_BUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j "$(nproc)" --target halorin_bench calculator_bench

options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
echo "arm64 under qemu-user ($(qemu-aarch64 --version | head -n 1)), commit $(git rev-parse --short HEAD)"
qemu-aarch64 "$build/bench/halorin_bench" --benchmark_filter='sal78|depth|freezing|sound' \
    "${options[@]}"
QT_QPA_PLATFORM=offscreen qemu-aarch64 "$build/bench/calculator_bench" \
    --benchmark_filter=edPressureExit "${options[@]}"
