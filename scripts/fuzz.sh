#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes with libFuzzer under AddressSanitizer and UBSan, for a bounded time each: the number
# texts (parseValue, formatValue) from the committed seed corpus, then, on x86, the equations
# over the software extended format against the x87 unit. Builds the fuzz targets with Debian's
# clang 14 in build-fuzz/ (preset fuzz) and installs clang when missing. A finding stops the run
# with a non-zero exit and leaves the input in build-fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS]     default 60, for each target
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh
seconds=${1:-60}

install_packages cmake clang-14 libclang-rt-14-dev libmpfr-dev

build="build-fuzz"
# A build of its own, with the fuzz targets and the sanitizers; rebuilt only when a source changed.
cmake --preset fuzz >/dev/null
targets=(number_text_fuzz)
case $(uname -m) in x86_64 | i?86) targets+=(equations_fuzz) ;; esac
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}" >/dev/null
mkdir -p "$build/artifacts"

# The run works on a copy, so the committed corpus only changes by hand.
rm -rf "$build/corpus" && cp -r fuzz/corpus/number_text "$build/corpus"
"$build/fuzz/number_text_fuzz" -max_total_time="$seconds" -max_len=4096 -dict=fuzz/number_text.dict \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$build/corpus"

if [[ " ${targets[*]} " == *" equations_fuzz "* ]]; then
    rm -rf "$build/corpus-equations" && mkdir -p "$build/corpus-equations"
    "$build/fuzz/equations_fuzz" -max_total_time="$seconds" -max_len=64 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$build/corpus-equations"
fi
