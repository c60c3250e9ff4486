#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a temporary DESTDIR and checks the layout a desktop expects: exactly the
# executables (halorin-derive with its manual page and bash completion), the desktop entry, the
# scalable icon, the PNG icon sizes (each of its nominal size) and the AppStream metadata, all
# named by the application id and pointing at each other, with the project version as the newest
# release; and the entry's Exec for other prefixes.
#   install_layout.sh BUILD_DIR PREFIX APP_ID VERSION
set -euo pipefail

build=${1:?usage: install_layout.sh BUILD_DIR PREFIX APP_ID VERSION}
prefix=${2:?} id=${3:?} version=${4:?}
sizes=(16 22 24 32 48 64 128 256)

dest=$(mktemp -d "${TMPDIR:-/tmp}/halorin-install.XXXXXX")
trap 'rm -rf "$dest" "$dest.log"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$dest "${CMAKE:-cmake}" --install "$build" >"$dest.log" 2>&1 || { cat "$dest.log" >&2; exit 1; }
root=$dest$prefix

# ---- Exactly these files ----
expected=(
    bin/Halorin
    bin/halorin-derive
    share/bash-completion/completions/halorin-derive
    share/man/man1/halorin-derive.1
    "share/applications/$id.desktop"
    "share/icons/hicolor/scalable/apps/$id.svg"
    "share/metainfo/$id.metainfo.xml"
)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
want=$(printf '%s\n' "${expected[@]}" | sort)
have=$(cd "$root" 2>/dev/null && find . -type f -o -type l | sed 's|^\./||' | sort)
outside=$(cd "$dest" && { find . -type f -o -type l | sed 's|^\./|/|' | grep -v "^$prefix/" || true; })
[ "$have" = "$want" ] || fail "installed files differ from the layout:
$(diff <(echo "$want") <(echo "$have") | grep '^[<>]')"
[ -z "$outside" ] || fail "files outside the prefix: $outside"

[ -x "$root/bin/Halorin" ] || fail "bin/Halorin is not executable"
# The manifest, which uninstalling reads, names every file, the entry written at install time too.
mapfile -t manifest <"$build/install_manifest.txt"
listed=$(printf '%s\n' "${manifest[@]#"$prefix/"}" | sort)
[ "$listed" = "$want" ] || fail "install_manifest.txt differs from the installed files:
$(diff <(echo "$want") <(echo "$listed") | grep '^[<>]')"

# ---- Icons ----
# A PNG's width and height are the big-endian words at bytes 16 and 20, after the signature.
be32() { od -An -tu1 -j"$2" -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
for size in "${sizes[@]}"; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || continue
    signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || { fail "$png is not a PNG"; continue; }
    w=$(be32 "$png" 16) h=$(be32 "$png" 20)
    { [ "$w" = "$size" ] && [ "$h" = "$size" ]; } || fail "${size}x${size} icon is ${w}x${h}"
done
svg=$root/share/icons/hicolor/scalable/apps/$id.svg
if [ -f "$svg" ]; then
    python3 -c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg" or not r.get("viewBox"))' "$svg" \
        || fail "the scalable icon is not an SVG drawing with a viewBox"
fi

# ---- The entry, the metainfo and the executable name each other ----
desktop=$root/share/applications/$id.desktop
key() { sed -n "s/^$1=//p" "$desktop"; }
if [ -f "$desktop" ]; then
    [ "$(key Icon)" = "$id" ] || fail "desktop entry Icon=$(key Icon), expected $id"
    exec_program=$(key Exec | awk '{ print $1 }')
    [ "$(basename "$exec_program")" = Halorin ] || fail "desktop entry Exec=$(key Exec) does not start Halorin"
    [ "$(key TryExec)" = "$exec_program" ] || fail "desktop entry TryExec=$(key TryExec) differs from Exec"
fi
metainfo=$root/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
    python3 - "$metainfo" "$id" "$version" <<'PY' || failures=$((failures + 1))
import sys
import xml.etree.ElementTree as E

path, app_id, version = sys.argv[1:]
root = E.parse(path).getroot()
problems = []
def check(found, wanted, what):
    if found != wanted:
        problems.append(f"{what} is {found!r}, expected {wanted!r}")
check(root.findtext("id"), app_id, "<id>")
check(root.findtext("launchable[@type='desktop-id']"), app_id + ".desktop", "the launchable")
check(root.findtext("provides/binary"), "Halorin", "the provided binary")
releases = root.findall("releases/release")
check(releases[0].get("version") if releases else None, version, "the newest release")
check(root.findtext("project_license"), "MIT", "the project licence")
if root.find("content_rating") is None:
    problems.append("no content rating")
if not root.findall("screenshots/screenshot/image"):
    problems.append("no screenshot")
for p in problems:
    print("FAIL: metainfo:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
fi

# ---- The entry's Exec for the prefix given at install time ----
# By name where bin is on a session's usual PATH, else by the absolute path, quoted and escaped
# as the desktop entry format wants it. Each case: prefix, Exec, TryExec.
exec_cases=(
    /usr                'Halorin'                               'Halorin'
    /usr/local/         'Halorin'                               'Halorin'
    /opt/halorin        '/opt/halorin/bin/Halorin'              '/opt/halorin/bin/Halorin'
    '/opt/Halorin 1.0'  '"/opt/Halorin 1.0/bin/Halorin"'        '/opt/Halorin 1.0/bin/Halorin'
    '/opt/100%$'        '"/opt/100%%\\$/bin/Halorin"'         '/opt/100%$/bin/Halorin'
)
for ((i = 0; i < ${#exec_cases[@]}; i += 3)); do
    case_prefix=${exec_cases[i]} want_exec=${exec_cases[i + 1]} want_try=${exec_cases[i + 2]}
    case_dest=$dest/prefix-$i
    DESTDIR=$case_dest "${CMAKE:-cmake}" --install "$build" --prefix "$case_prefix" >"$dest.log" 2>&1 \
        || { cat "$dest.log" >&2; fail "install with --prefix '$case_prefix'"; continue; }
    entry=$case_dest${case_prefix%/}/share/applications/$id.desktop
    [ -f "$entry" ] || { fail "--prefix '$case_prefix': no desktop entry"; continue; }
    got_exec=$(sed -n 's/^Exec=//p' "$entry") got_try=$(sed -n 's/^TryExec=//p' "$entry")
    [ "$got_exec" = "$want_exec" ] || fail "--prefix '$case_prefix': Exec=$got_exec, expected $want_exec"
    [ "$got_try" = "$want_try" ] || fail "--prefix '$case_prefix': TryExec=$got_try, expected $want_try"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" >&2 || fail "--prefix '$case_prefix': the entry does not validate"
    fi
done

# ---- What a software centre reads from the installed tree ----
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$root" >"$dest/validate-tree.log" 2>&1 \
        || { cat "$dest/validate-tree.log" >&2; fail "appstreamcli validate-tree"; }
else
    fail "appstreamcli is not installed"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install layout ok: ${#expected[@]} files under $prefix"
