#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine for CTest (its CMAKE_CROSSCOMPILING_EMULATOR). Wine's output
# goes to files, printed once the program has ended: the helper processes Wine starts inherit
# the output, and CTest would otherwise wait for them to close its pipe. Standard output and
# standard error stay apart, for tests that compare what a program writes to each.
set -u
out=$(mktemp)
err=$(mktemp)
WINEDEBUG=${WINEDEBUG:--all} /usr/lib/wine/wine64 "$@" >"$out" 2>"$err" </dev/null
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit "$status"
