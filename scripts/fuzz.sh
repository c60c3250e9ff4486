#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes the number texts (parseValue, formatValue) with libFuzzer under AddressSanitizer and
# UBSan, for a bounded time, starting from the committed seed corpus. Builds with Debian's
# clang 14 into build-fuzz/ and installs it when missing. A finding stops the run with a non-zero
# exit and leaves the input in build-fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS]     default 60
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/install-packages.sh clang-14 libclang-rt-14-dev

build=build-fuzz
mkdir -p "$build"
sources=(numbers/number_text.cpp fuzz/number_text_fuzz.cpp)
target=$build/number_text_fuzz
# Rebuilt only when a source changed.
if [ ! -x "$target" ] || [ -n "$(find "${sources[@]}" numbers/number_text.h -newer "$target")" ]; then
    clang++-14 -std=c++20 -O1 -g -I. -Wall -Wextra -Wpedantic \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
        "${sources[@]}" -o "$target"
fi

# The run works on a copy, so the committed corpus only changes by hand.
rm -rf "$build/corpus" && cp -r fuzz/corpus/number_text "$build/corpus"
mkdir -p "$build/artifacts"
"$target" -max_total_time="$seconds" -max_len=4096 -dict=fuzz/number_text.dict -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" "$build/corpus"
