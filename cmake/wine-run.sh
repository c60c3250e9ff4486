#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine for CTest (its CMAKE_CROSSCOMPILING_EMULATOR). Wine's output
# goes to a file, printed once the program has ended: the helper processes Wine starts inherit
# the output, and CTest would otherwise wait for them to close its pipe.
set -u
log=$(mktemp)
WINEDEBUG=${WINEDEBUG:--all} /usr/lib/wine/wine64 "$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
rm -f "$log"
exit "$status"
