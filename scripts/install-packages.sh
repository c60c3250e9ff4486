#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs those of the given Debian packages that are missing, with apt-get (through sudo when
# not run as root). Does nothing when they are all present.
#   scripts/install-packages.sh PACKAGE...
set -euo pipefail

# A name without an architecture means the machine's own; with multiarch dpkg-query lists every
# architecture's package of that name, the machine's unqualified or qualified by its own.
native=$(dpkg --print-architecture)
missing=()
for p in "$@"; do
    found=$(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' "$p" 2>/dev/null \
        | awk -v p="$p" -v own="$p:$native" '($1 == p || $1 == own) && $2 == "installed"' || true)
    [ -n "$found" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
