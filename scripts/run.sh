#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset native
cmake --build --preset native -j "$(nproc)" --target Halorin
exec build/app/Halorin
