#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package leg of CI: the Debian package of HEAD built twice to the same bytes and linted,
# installed with apt-get, its halorin-derive run on a cast and its program started by the
# installed desktop entry on a private X server, then purged with none of its files left. Needs
# root, or sudo. The package's own tests are left out (nocheck): scripts/test.sh runs them.
#   scripts/test-package.sh [--arch ARCH]
# With another architecture than the machine's (arm64, cross-built) the package is built once and
# unpacked, and its programs run under qemu's user mode beside the machine's own build (build/),
# whose fields and digits they must match (scripts/lib/foreign-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh
# shellcheck source=scripts/lib/x-session.sh
. scripts/lib/x-session.sh
started=$SECONDS
step() { echo "test-package: $* ($((SECONDS - started)) s)"; }

arch=$(dpkg --print-architecture)
case ${1:-} in
    --arch) arch=${2:?--arch needs a Debian architecture} ;;
    '') ;;
    *) echo "usage: scripts/test-package.sh [--arch ARCH]" >&2; exit 2 ;;
esac
native=0
[ "$arch" != "$(dpkg --print-architecture)" ] || native=1

DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)"
export DEB_BUILD_OPTIONS
install_packages xvfb openbox xdotool
# The foreign program's fields are read through the clipboard.
[ "$native" = 1 ] || install_packages xclip qemu-user

work=$(mktemp -d "${TMPDIR:-/tmp}/halorin-package.XXXXXX")
pids=()
installed=0
cleanup()
{
    end_processes "${pids[@]}"
    x_session_stop
    # A failed run does not leave the package on the machine.
    [ "$installed" = 0 ] || apt_get purge -y -q halorin >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# ---- Two builds of the same commit, byte for byte ----
scripts/build-deb.sh --arch "$arch"
step "first build, lintian"
deb=$(cd dist && ls halorin_*_"$arch".deb)
# What would make two builds differ (dates, paths, file order) is the same for every
# architecture: a cross build is compared in scripts/release.sh --check, not in every run.
if [ "$native" = 1 ]; then
    scripts/build-deb.sh --arch "$arch" --dist "$work/second" --no-lintian >/dev/null
    step "second build"
    if ! cmp "dist/$deb" "$work/second/$deb"; then
        # Which members differ, for the diagnosis.
        dpkg-deb -R "dist/$deb" "$work/first-unpacked"
        dpkg-deb -R "$work/second/$deb" "$work/second-unpacked"
        diff -r "$work/first-unpacked" "$work/second-unpacked" >&2 || true
        fail "two builds of the same commit differ"
    fi
    step "the two builds are identical: $(sha256sum "dist/$deb" | cut -c1-16)…"
fi

if [ "$native" = 0 ]; then
    # shellcheck source=scripts/lib/foreign-package.sh
    source scripts/lib/foreign-package.sh
    foreign_package_scenario "dist/$deb"
    echo "test-package: ok"
    exit 0
fi

# ---- Installed ----
installed=1
apt_get install -y -q "./dist/$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log" >&2; fail "apt-get install ./dist/$deb"; }
mapfile -t files < <(dpkg -L halorin)
entry=$(printf '%s\n' "${files[@]}" | grep '^/usr/share/applications/.*\.desktop$') \
    || fail "the package has no desktop entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
# The entry's command, without field codes; an installed package names the program plainly.
exec_line=$(sed -E 's/ ?%[fFuUick]//g' <<<"$exec_line")
[[ $exec_line != *[\"\'\\]* ]] || fail "unexpected quoting in Exec=$exec_line"
read -ra command <<<"$exec_line"
[ "$(command -v "${command[0]}")" = /usr/bin/Halorin ] \
    || fail "Exec=$exec_line does not start /usr/bin/Halorin from PATH"
step "installed: ${#files[@]} paths, $entry: Exec=$exec_line"

# ---- The command-line program, from PATH, with its manual page ----
[ "$(command -v halorin-derive)" = /usr/bin/halorin-derive ] || fail "no halorin-derive on PATH"
printf '%s\n' "${files[@]}" | grep -qx '/usr/share/man/man1/halorin-derive.1.gz' \
    || fail "no manual page for halorin-derive"
halorin-derive --quiet --latitude 30 tests/derive/fixtures/cast_salinity.csv >"$work/derived.csv" \
    || fail "halorin-derive exited with $?"
cmp "$work/derived.csv" tests/derive/fixtures/cast_salinity.expected.csv \
    || fail "the installed halorin-derive wrote other texts than expected"
step "halorin-derive derived a cast to the texts expected"

# ---- Started by its entry on an X server ----
x_session_start "$work" 1024x768 || fail "no X session"

"${command[@]}" </dev/null >"$work/halorin.log" 2>&1 &
halorin=$!
pids+=("$halorin")
info=$(find_window 20 '^Halorin information$') || { cat "$work/halorin.log" >&2; fail "no information window"; }
timeout 10 xdotool windowactivate --sync "$info" key Return
main=$(find_window 20 '^Halorin $') || { cat "$work/halorin.log" >&2; fail "no calculator after Enter"; }
step "the information window, then the calculator"
timeout 10 xdotool windowactivate --sync "$main" key alt+F4
gone() { ! kill -0 "$halorin" 2>/dev/null; }
wait_until 10 gone || fail "Halorin did not exit when its window closed"
status=0
wait "$halorin" || status=$?
[ "$status" = 0 ] || { cat "$work/halorin.log" >&2; fail "Halorin exited with $status"; }
step "closed, exit status 0"

# ---- Purged, nothing left ----
apt_get purge -y -q halorin >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log" >&2; fail "apt-get purge halorin"; }
installed=0
left=()
for path in "${files[@]}"; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    # Folders stay that other packages own or that hold what is not ours.
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        dpkg-query -S "$path" >/dev/null 2>&1 && continue
        [ -z "$(ls -A "$path")" ] || continue
    fi
    left+=("$path")
done
[ ${#left[@]} -eq 0 ] || fail "left behind after purge: ${left[*]}"
status=$(dpkg-query -W -f='${db:Status-Status}' halorin 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "halorin is still $status after purge"
step "purged: none of its ${#files[@]} paths left"
echo "test-package: ok"
