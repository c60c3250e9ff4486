# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the dependency scripts that build a CMake project from Debian's source for another
# target and keep it in the cache.
#   cmake_prefix_build TOOLCHAIN WORK SOURCE PREFIX OPTIONS...
#       Configures SOURCE in WORK with Ninja and TOOLCHAIN, builds and installs it into PREFIX
#       (both emptied first), removes WORK and marks PREFIX complete (PREFIX/.complete), so that an
#       interrupted build is never taken for a finished one. Output goes to stderr.

cmake_prefix_build()
{
    local toolchain=$1 work=$2 source=$3 prefix=$4
    shift 4
    rm -rf "$work" "$prefix"
    cmake -S "$source" -B "$work" -G Ninja --toolchain "$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
    cmake --build "$work" -j "$(nproc)" >&2
    cmake --install "$work" >&2
    rm -rf "$work"
    touch "$prefix/.complete"
}
