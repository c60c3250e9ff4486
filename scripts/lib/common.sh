# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every script that installs packages, runs apt or uses the cache.
#   halorin_root
#       The checkout this file belongs to.
#   halorin_cache
#       The folder of what is built once per machine (libraries, npm modules, Debian sources):
#       $HALORIN_CACHE, default ~/.cache/halorin, outside any checkout so that clones share it.
#       Read when this file is sourced, before a scenario moves XDG_CACHE_HOME.
#   sudo
#       An array that runs a command as root: empty for root, sudo otherwise.
#   apt_get ARGUMENTS...
#       apt-get as root, without questions, waiting up to ten minutes for another apt's lock.
#   install_packages PACKAGE...
#       Installs those of the Debian packages that are missing; does nothing when all are there.
#       A name without an architecture means the machine's own (or "all").
#   add_architecture ARCH
#       Adds ARCH as a foreign architecture (multiarch) when it is not one yet.
#   project_version FILE
#       Prints the version of the project() call of FILE, a CMakeLists.txt; fails when there is
#       none.
#   failed_tests BUILD
#       Prints the names of the tests that failed in CTest's last run in BUILD, one per line.
#   web_test_modules
#       Prints the folder whose node_modules holds the browser test's npm modules
#       (tests/web/package-lock.json), named after the package files.

# shellcheck disable=SC2034 # the sourcing scripts use them
halorin_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
halorin_cache=${HALORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halorin}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

apt_get()
{
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

install_packages()
{
    local native package missing=()
    # With arm64 added for the cross builds, dpkg-query lists each architecture's copy of a name.
    native=$(dpkg --print-architecture)
    for package in "$@"; do
        if [[ $package == *:* ]]; then
            [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] \
                || missing+=("$package")
        else
            dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$package" 2>/dev/null \
                | grep -qE "^($native|all) installed$" || missing+=("$package")
        fi
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    apt_get update -q
    apt_get install -y -q --no-install-recommends "${missing[@]}"
}

add_architecture()
{
    dpkg --print-foreign-architectures | grep -qx "$1" && return 0
    echo "Adding $1 as a foreign architecture (dpkg --add-architecture $1)"
    "${sudo[@]}" dpkg --add-architecture "$1"
}

project_version()
{
    local version
    version=$(sed -nE '/^project\(/,/\)$/ s/^(.*[ (])?VERSION +([0-9][0-9.]*).*$/\2/p' "$1" \
        | head -n 1)
    [ -n "$version" ] || { echo "no project version in $1" >&2; return 1; }
    echo "$version"
}

web_test_modules()
{
    echo "$halorin_cache/npm/$(cat tests/web/package.json tests/web/package-lock.json \
        | sha256sum | cut -c1-12)"
}

failed_tests()
{
    sed 's/^[0-9]*://' "$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true
}
