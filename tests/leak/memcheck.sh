#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a program under valgrind's memcheck and fails on any memory error and on any block still
# allocated at exit, lost or reachable, apart from the suppressed one-time allocations of the
# libraries. Skipped (exit 77) without valgrind.
#   memcheck.sh SUPPRESSIONS PROGRAM [ARGS...]
set -euo pipefail
suppressions=$1
shift
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 77; }
exec valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
    --show-leak-kinds=all --errors-for-leak-kinds=all \
    --num-callers=30 --suppressions="$suppressions" "$@"
