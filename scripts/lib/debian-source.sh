# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by scripts/lib/libraries.sh, which builds Debian's sources for targets Debian does not
# ship; uses scripts/lib/common.sh's $halorin_cache.
# shellcheck disable=SC2154 # halorin_cache is common.sh's
#   debian_source PACKAGE VERSION
#       Prints the folder of the unpacked, patched source, $halorin_cache/sources/PACKAGE-VERSION,
#       fetching it first where missing. apt runs with a private configuration inside the
#       cache: a deb-src entry for the mirror and suite the machine's own sources name, without
#       touching the machine's apt.

debian_source()
{
    local package=$1 version=$2 dir=$halorin_cache/sources/$1-${2#*:}
    [ -f "$dir/.unpacked" ] && { echo "$dir"; return; }
    local apt=$halorin_cache/apt uri suite lock
    mkdir -p "$apt/lists/partial" "$apt/parts" "$halorin_cache/sources"
    # One fetch at a time per cache: the lists and the download folder are shared.
    exec {lock}>"$apt/.lock"
    flock "$lock"
    if [ ! -f "$dir/.unpacked" ]; then
        uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
        suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
        if [ -z "$uri" ]; then
            read -r _ uri suite _ < <(grep -E '^deb ' /etc/apt/sources.list | head -n 1)
        fi
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" \
            >"$apt/sources.list"
        local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
            -o "Dir::State::Lists=$apt/lists" -o APT::Sandbox::User=root)
        apt-get "${options[@]}" update -q >&2
        rm -rf "$dir" "$halorin_cache/sources/download"
        mkdir -p "$halorin_cache/sources/download"
        (cd "$halorin_cache/sources/download" &&
            apt-get "${options[@]}" source --download-only -q "$package=${version}" >&2 &&
            dpkg-source -x --no-copy ./*.dsc "$dir" >&2)
        rm -rf "$halorin_cache/sources/download"
        touch "$dir/.unpacked"
    fi
    exec {lock}>&-
    echo "$dir"
}
