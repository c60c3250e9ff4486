#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of the committed tree (HEAD) into dist/halorin_VERSION_ARCH.deb, its
# build log beside it, and fails on a lintian error. Installs what is missing.
#   scripts/build-deb.sh [--arch ARCH] [--dist DIR] [--no-lintian]
#     --arch arm64   the arm64 package, cross-built, without its tests (scripts/test-arm64.sh runs
#                    them under qemu)
#     --dist DIR     into DIR instead of dist/
# DEB_BUILD_OPTIONS is passed on ("nocheck" also skips the tests' build dependencies); without a
# parallel=N in it, the build uses every core.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh

dist=dist lint=1 arch=
while [ $# -gt 0 ]; do
    case $1 in
        --arch) arch=${2:?--arch needs a Debian architecture}; shift 2 ;;
        --dist) dist=${2:?--dist needs a folder}; shift 2 ;;
        --no-lintian) lint=0; shift ;;
        *) echo "usage: scripts/build-deb.sh [--arch ARCH] [--dist DIR] [--no-lintian]" >&2; exit 2 ;;
    esac
done

install_packages git dpkg-dev debhelper lintian
build_arch=$(dpkg-architecture -q DEB_BUILD_ARCH)
arch=${arch:-$build_arch}
cross=()
options=${DEB_BUILD_OPTIONS:-}
if [ "$arch" != "$build_arch" ]; then
    cross=(-a "$arch")
    [[ " $options " == *" nocheck "* ]] || options="$options nocheck"
fi
[[ " $options " == *" parallel="* ]] || options="$options parallel=$(nproc)"
export DEB_BUILD_OPTIONS=${options# }
# The build profile goes with the option, so that the tests' build dependencies are not needed.
if [[ " $DEB_BUILD_OPTIONS " == *" nocheck "* ]]; then
    export DEB_BUILD_PROFILES=nocheck
fi

if [ ${#cross[@]} -gt 0 ]; then
    add_architecture "$arch"
    install_packages "crossbuild-essential-$arch"
    # The cross compiler by name, as dpkg-architecture expects it of a cross build.
    gnu_type=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_TYPE 2>/dev/null)
    export CC=$gnu_type-gcc CXX=$gnu_type-g++
fi

[ -z "$(git status --porcelain --untracked-files=no)" ] \
    || echo "build-deb: uncommitted changes are not in the package; it is built from HEAD" >&2
# A clean export in a folder of its own: the checkout stays as it is, and dpkg-buildpackage's
# output in the export's parent goes there too.
work=$(mktemp -d "${TMPDIR:-/tmp}/halorin-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
git archive --format=tar --prefix=source/ HEAD | tar -x -C "$work"

# The build dependencies the exported debian/control names for this profile, the first of each
# alternative, without versions, architectures and profiles. dpkg-checkbuilddeps fails exactly
# when some are missing; any other failure shows in its second run below.
unmet=$(cd "$work/source" && { dpkg-checkbuilddeps "${cross[@]}" 2>&1 || true; } \
    | sed -n 's/.*Unmet build dependencies: //p' \
    | sed -E 's/ *\([^)]*\)//g; s/ *\[[^]]*\]//g; s/ *<[^>]*>//g; s/ *\| *[^ ]+//g; s/:native//g')
if [ -n "$unmet" ] && [ ${#cross[@]} -gt 0 ]; then
    # Which architecture each one is needed for (a library the target's, a tool the build
    # machine's) follows from its Multi-Arch field: apt's build-dep resolves that.
    echo "Installing the build dependencies for $arch: $unmet"
    profiles=()
    [ -z "${DEB_BUILD_PROFILES:-}" ] || profiles=(-P "${DEB_BUILD_PROFILES// /,}")
    apt_get update -q
    apt_get build-dep -y -q --no-install-recommends "${cross[@]}" "${profiles[@]}" "$work/source"
elif [ -n "$unmet" ]; then
    # shellcheck disable=SC2086 # one package name a word
    install_packages $unmet
fi
(cd "$work/source" && dpkg-checkbuilddeps "${cross[@]}")

# The package's version is the project's.
version=$(project_version "$work/source/CMakeLists.txt")
changelog_version=$(dpkg-parsechangelog -l "$work/source/debian/changelog" -S Version)
if [ "$version" != "$changelog_version" ]; then
    echo "build-deb: debian/changelog is at $changelog_version, the project at $version:" \
        "add a changelog entry (dch -v $version)" >&2
    exit 1
fi
deb=halorin_${version}_${arch}.deb

echo "build-deb: building $deb (DEB_BUILD_OPTIONS=\"$DEB_BUILD_OPTIONS\")"
started=$SECONDS
mv "$work/source" "$work/halorin-$version"
if ! (cd "$work/halorin-$version" && dpkg-buildpackage -us -uc -b "${cross[@]}") >"$work/build.log" 2>&1; then
    tail -n 100 "$work/build.log" >&2
    echo "build-deb: dpkg-buildpackage failed" >&2
    exit 1
fi
echo "build-deb: built in $((SECONDS - started)) s"

mkdir -p "$dist"
rm -f "$dist"/halorin_*_"$arch".deb
cp "$work/$deb" "$dist/"
cp "$work/build.log" "$dist/build-deb-$arch.log"
dpkg-deb --field "$dist/$deb" Package Version Architecture Installed-Size Depends Recommends
echo "Size: $(stat -c %s "$dist/$deb") bytes"

if [ "$lint" = 1 ]; then
    echo "build-deb: lintian $dist/$deb"
    lintian --display-info --fail-on error "$dist/$deb"
fi
echo "$dist/$deb"
