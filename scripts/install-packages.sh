#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs those of the given Debian packages that are missing, with apt-get (through sudo when
# not run as root). Does nothing when they are all present.
#   scripts/install-packages.sh PACKAGE...
set -euo pipefail

# A name without an architecture means the machine's own (or "all"); with arm64 added for the
# cross builds, dpkg-query lists each architecture's copy of a name.
native=$(dpkg --print-architecture)
missing=()
for p in "$@"; do
    if [[ $p == *:* ]]; then
        status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
        [ "$status" = installed ] || missing+=("$p")
    else
        dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$p" 2>/dev/null \
            | grep -qE "^($native|all) installed$" || missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
