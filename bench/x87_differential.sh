#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long differential run: every operation of the software extended format against this
# machine's x87 unit (10^9 random cases each by default), then the survey of the sine over
# every latitude with six decimals. Prints Markdown for docs/; exits non-zero on any miss or on a
# displayed depth that differs. x86 only; not part of the tests (about an hour on two cores).
#   bench/x87_differential.sh [CASES [OPERATION...]]    named operations only, without the survey
set -euo pipefail
cd "$(dirname "$0")/.."
cases=${1:-1000000000}
shift || true

scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target x87_differential >/dev/null
echo "x87_differential at $(git rev-parse --short HEAD), $(date -u +%F), $(nproc) threads"
status=0
build/bench/x87_differential operations "$cases" "$(nproc)" "$@" || status=1
[ $# -gt 0 ] || build/bench/x87_differential latitudes || status=1
exit $status
