#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every released file of the committed tree (HEAD) into dist/, the same bytes each time:
#   Halorin-VERSION-setup.exe, Halorin-VERSION-windows-x64.zip   scripts/build-windows.sh
#   halorin_VERSION_amd64.deb, halorin_VERSION_arm64.deb        scripts/build-deb.sh
#   Halorin-VERSION-web.zip      dist/halorin-web/ as scripts/build-web.sh writes it, zipped
#   halorin-VERSION.tar.gz       the source, git archive of HEAD
#   SHA256SUMS                   of all of them
# Every date in them is HEAD's commit time (SOURCE_DATE_EPOCH), in the Debian packages that of
# the newest debian/changelog entry. Refuses to run on a tree with
# changes or untracked files, and fails when the tree or HEAD changed while it ran. The Debian
# packages are built without their tests (DEB_BUILD_OPTIONS=nocheck, which gives the same bytes;
# set DEB_BUILD_OPTIONS, empty for instance, to run them). A commit without scripts/build-web.sh
# has no web build, and then no web zip.
#   scripts/release.sh [--dist DIR]   into DIR instead of dist/ (the Windows and web folders stay
#                                     in dist/, where their scripts write them)
#   scripts/release.sh --check [--dist DIR]
#       then builds it all again in a fresh clone of HEAD, from empty build folders under another
#       path, and fails unless both SHA256SUMS are the same
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh
started=$SECONDS
step() { echo "release: $* ($((SECONDS - started)) s)"; }
usage() { echo "usage: scripts/release.sh [--check] [--dist DIR]" >&2; exit 2; }

dist=dist check=0
while [ $# -gt 0 ]; do
    case $1 in
        --dist) dist=${2:?--dist needs a folder}; shift 2 ;;
        --check) check=1; shift ;;
        *) usage ;;
    esac
done

install_packages git gzip python3

if [ -n "$(git status --porcelain)" ]; then
    git status --short >&2
    echo "release: the tree has changes or untracked files; a release is built from a commit" >&2
    exit 1
fi
head=$(git rev-parse HEAD)
# As scripts/build-deb.sh reads it: the project's version from HEAD's CMakeLists.txt.
version=$(project_version <(git show HEAD:CMakeLists.txt))
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
# The Debian packages' tests run in CI and scripts/test.sh.
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-nocheck}
step "Halorin $version, commit ${head:0:12}, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC')"

mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/halorin-release.XXXXXX")
keep_work=0
trap '[ "$keep_work" = 1 ] || rm -rf "$work"' EXIT

released=()
# A file of a failed earlier run must not pass for this one's.
for file in "Halorin-$version-setup.exe" "Halorin-$version-windows-x64.zip" \
    "halorin_${version}_amd64.deb" "halorin_${version}_arm64.deb" "Halorin-$version-web.zip" \
    "halorin-$version.tar.gz" SHA256SUMS; do
    rm -f "${dist:?}/$file"
done

scripts/build-windows.sh
for file in "Halorin-$version-setup.exe" "Halorin-$version-windows-x64.zip"; do
    [ "$dist/$file" -ef "dist/$file" ] || cp "dist/$file" "$dist/"
    released+=("$file")
done
step "Windows installer and zip"

# Each into a folder of its own: what goes into dist/ is the package, not the build log. The
# packages are dated by debian/changelog, as dpkg-buildpackage does when SOURCE_DATE_EPOCH is not
# set, so that they are the ones scripts/build-deb.sh makes alone.
for arch in amd64 arm64; do
    env -u SOURCE_DATE_EPOCH scripts/build-deb.sh --arch "$arch" --dist "$work/deb-$arch"
    cp "$work/deb-$arch/halorin_${version}_$arch.deb" "$dist/"
    released+=("halorin_${version}_$arch.deb")
    step "Debian package for $arch"
done

if git cat-file -e HEAD:scripts/build-web.sh 2>/dev/null; then
    scripts/build-web.sh
    [ -d dist/halorin-web ] || { echo "release: scripts/build-web.sh wrote no dist/halorin-web" >&2; exit 1; }
    scripts/lib/zip-folder.py "$SOURCE_DATE_EPOCH" dist/halorin-web "$dist/Halorin-$version-web.zip"
    released+=("Halorin-$version-web.zip")
    step "web folder and zip"
else
    echo "release: this commit has no scripts/build-web.sh, so no web build" >&2
fi

# git archive dates every entry by the commit; its modes follow tar.umask, which a user's
# configuration may set, so it is given here. gzip -n leaves out the name and time.
git -c tar.umask=0022 archive --format=tar --prefix="halorin-$version/" "$head" |
    gzip -n -9 >"$dist/halorin-$version.tar.gz"
released+=("halorin-$version.tar.gz")
step "source tarball"

if [ -n "$(git status --porcelain)" ] || [ "$(git rev-parse HEAD)" != "$head" ]; then
    git status --short >&2
    echo "release: the tree or HEAD changed while the release was built; build it again" >&2
    exit 1
fi
mapfile -t released < <(printf '%s\n' "${released[@]}" | LC_ALL=C sort)
(cd "$dist" && sha256sum -- "${released[@]}" >SHA256SUMS)
step "$dist/SHA256SUMS:"
cat "$dist/SHA256SUMS"

[ "$check" = 1 ] || exit 0
# The second build shares nothing with the first but the machine's cached Qt and libraries.
git clone --quiet --no-checkout . "$work/clone"
git -C "$work/clone" checkout --quiet --detach "$head"
step "building again in $work/clone"
keep_work=1
"$work/clone/scripts/release.sh" --dist "$work/dist"
if ! cmp -s "$dist/SHA256SUMS" "$work/dist/SHA256SUMS"; then
    diff "$dist/SHA256SUMS" "$work/dist/SHA256SUMS" >&2 || true
    echo "release: the second build differs; both are kept: $dist, $work/dist" >&2
    exit 1
fi
keep_work=0
step "the second build gave the same bytes"
