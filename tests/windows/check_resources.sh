#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what Windows reads from Halorin.exe before it runs a line of it: the GUI subsystem (no
# console), exactly one application manifest (a toolchain's default one linked beside it would
# make two, or replace it) with the settings the program relies on, the icon group with every
# size, and the version information.
#   tests/windows/check_resources.sh Halorin.exe
# Needs x86_64-w64-mingw32-objdump, and wrestool and icotool (icoutils).
set -euo pipefail
exe=${1:?usage: check_resources.sh Halorin.exe}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

subsystem=$("$objdump" -p "$exe" | awk '$1 == "Subsystem" { print $2 }')
[ "$subsystem" = 00000002 ] || fail "subsystem $subsystem, not 00000002 (Windows GUI)"

wrestool -l "$exe" >"$work/resources.txt"
count() { grep -c -- "--type=$1 " "$work/resources.txt" || true; }
for entry in "24 manifest" "14 icon group" "16 version information"; do
    read -r type what <<<"$entry"
    [ "$(count "$type")" = 1 ] || fail "$(count "$type") resources of type $type ($what), not one"
done
# The loader takes the process's manifest from resource 1 only.
grep -q -- '--type=24 --name=1 ' "$work/resources.txt" || fail "the manifest is not resource 1"

wrestool -x --raw --type=24 "$exe" >"$work/manifest.xml"
xmllint --noout "$work/manifest.xml" 2>"$work/xmllint.txt" || fail "the manifest is no well-formed XML: $(cat "$work/xmllint.txt")"
for setting in '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' \
    '<dpiAware[^>]*>true/pm</dpiAware>' 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    'level="asInvoker"' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
    grep -q -- "$setting" "$work/manifest.xml" || fail "the manifest lacks $setting"
done

wrestool -x --type=14 "$exe" >"$work/icon.ico"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | paste -sd' ')
[ "$sizes" = "16 24 32 48 64 128 256" ] || fail "icon sizes \"$sizes\", not 16 24 32 48 64 128 256"

[ "$failures" -eq 0 ] || exit 1
echo "check_resources: $exe: GUI subsystem, one manifest, icon $sizes px, version information"
