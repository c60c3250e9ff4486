#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what Debian does not ship for Windows or WebAssembly from Debian's own source packages,
# once per machine, into $HALORIN_CACHE (default ~/.cache/halorin), and prints the environment the
# presets of that target read, as shell exports (build output goes to stderr):
#   scripts/build-libraries.sh windows          Qt and libjpeg-turbo for MinGW-w64
#   scripts/build-libraries.sh web [--core]     Qt, libjpeg-turbo and MPFR for WebAssembly, and
#                                               emscripten's environment; --core: MPFR alone
#   scripts/build-libraries.sh windows|web --packages-only
#                                               only the Debian packages those builds need
# The first build takes about 40 minutes for Windows and 20 for WebAssembly on two cores; then
# a second or so. By hand: eval "$(scripts/build-libraries.sh windows)"; cmake --preset windows
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/libraries.sh
. scripts/lib/libraries.sh

usage() { echo "usage: scripts/build-libraries.sh windows|web [--core | --packages-only]" >&2; exit 2; }
target=${1:-}
option=${2:-}
[ $# -le 2 ] || usage
case $target/$option in
    windows/ | web/ | web/--core) ;;
    windows/--packages-only | web/--packages-only) library_packages "$target" >&2; exit 0 ;;
    *) usage ;;
esac

libraries "$target" ${option:+"$option"}
if [ "$target" = windows ]; then
    names=(HALORIN_WINDOWS_QT_PREFIX HALORIN_WINDOWS_JPEG_PREFIX)
else
    names=(HALORIN_WEB_MPFR_PREFIX EMSCRIPTEN_TOOLCHAIN EMSDK EMSDK_PYTHON NODE_PATH NODE_OPTIONS
        HALORIN_NODE)
    [ "$option" = --core ] || names+=(HALORIN_WEB_QT_PREFIX HALORIN_WEB_JPEG_PREFIX)
fi
for name in "${names[@]}"; do
    [ -z "${!name+set}" ] || printf 'export %s=%q\n' "$name" "${!name}"
done
