#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows packages under Wine, as a user meets them, on a private X server with openbox:
#  1. In a fresh prefix, "setup.exe /S" installs per user: the files of the deployment folder as
#     they are and the uninstaller, the Start-menu shortcut and the "Apps & features" key with
#     its values. Started by its shortcut, the program shows its information window first; Enter
#     closes it, the calculator maps, and closing that ends the process with status 0. Installed
#     over an older version, or over itself, it is the same installation as a fresh one.
#     "uninstall.exe /S" then removes it: no file, shortcut or registry entry of it is left. The
#     same for an installation for all users (/ALLUSERS), in Program Files. The installed
#     halorin-derive.exe derives a small cast to the texts expected of it.
#  2. The portable zip, unpacked into a folder whose path has spaces and non-ASCII letters,
#     starts from there.
#  3. In a prefix whose user locale is German, the installed program writes its start-up values
#     with a decimal comma where the first run wrote a point.
# Run after scripts/build-windows.sh, which leaves the packages in dist/:
#   tests/windows/installer_scenario.sh [DIST]
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=scripts/lib/common.sh
source scripts/lib/common.sh
# shellcheck source=scripts/lib/x-session.sh
source scripts/lib/x-session.sh
started=$SECONDS
say() { echo "installer_scenario: $* ($((SECONDS - started)) s)"; }
fail() { echo "FAIL [${step:-start}]: $*" >&2; exit 1; }

# nsis: the older version the update starts from is packed here.
install_packages wine64 xvfb openbox xdotool xclip fonts-liberation2 nsis >&2

dist=$(realpath "${1:-dist}")
version=$(project_version CMakeLists.txt)
setup=$dist/Halorin-$version-setup.exe
zip=$dist/Halorin-$version-windows-x64.zip
folder=$dist/Halorin-$version-windows-x64
for file in "$setup" "$zip" "$folder/Halorin.exe"; do
    [ -e "$file" ] || fail "no $file: run scripts/build-windows.sh first"
done

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
prefixes=()
stop_wine()
{
    local prefix
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX=$prefix timeout 20 "$wineserver" -k 2>/dev/null || true
    done
}
# Wine's servers are ended before the X server they draw on.
scenario_begin halorin-windows 1500
trap 'stop_wine; scenario_end' EXIT
step="X session"
x_session_start "$work" 1024x768 || fail "no X session"

# No Mono or Gecko (nothing here needs them), no menu entries on the Linux side. Wine takes the
# user locale, and the character set of Unix file names, from the Unix locale: UTF-8, so that
# the non-ASCII path below reaches the program.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8
unset LANG LANGUAGE WINEPREFIX WINEARCH

# The fonts the windows name ("MS Sans Serif", "Tahoma", "Courier New") are Windows' own; Wine
# has a bitmap "MS Sans Serif", a "Tahoma" of its own and no "Courier New". Each prefix maps them
# to Debian's Liberation fonts, which have the metrics of Arial and Courier New, so that the
# digits are drawn by the faces the Linux build uses. (With Qt 6.4 the windows came out pixel for
# pixel the same without the mapping: Qt's own stand-ins in ui/toolkit/design_font.cpp get there
# first.)
fonts_reg=$work/fonts.reg
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"MS Sans Serif"="Liberation Sans"' '"Tahoma"="Liberation Sans"' \
    '"Courier New"="Liberation Mono"' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
    '"MS Sans Serif"="Liberation Sans"' '"Tahoma"="Liberation Sans"' \
    '"Courier New"="Liberation Mono"' >"$fonts_reg"

new_prefix() # DIR: a fresh prefix, booted once, with the font replacements
{
    # The previous prefix's server goes: one at a time.
    [ ${#prefixes[@]} -eq 0 ] || timeout 20 "$wineserver" -k 2>/dev/null || true
    export WINEPREFIX=$1
    prefixes+=("$1")
    timeout 300 "$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1 \
        || { show_logs wineboot; fail "wineboot"; }
    timeout 60 "$wine" regedit /S "$(wine_path "$fonts_reg")" </dev/null \
        || fail "the font replacements"
}
# A Unix path as Windows sees it, and back.
wine_path() { timeout 60 "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { timeout 60 "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# A variable of the Windows environment, e.g. LOCALAPPDATA.
windows_variable() { timeout 60 "$wine" cmd /c echo "%$1%" </dev/null | tr -d '\r'; }
reg_values() # KEY → "name<TAB>value" lines
{
    timeout 60 "$wine" reg query "$1" </dev/null 2>/dev/null | tr -d '\r' \
        | awk -F'    ' 'NF >= 4 { print $2 "\t" $4 }'
}

# Starts COMMAND... (a Wine program), waits for the information window and makes sure that the
# calculator is not there yet, closes it with Enter, waits for the calculator, reads the text of
# its salinity field through the clipboard into $field_text when asked (--read-field), closes it
# and checks that the process ends with status 0.
run_program()
{
    local read_field=0 program info main status
    [ "$1" = --read-field ] && { read_field=1; shift; }
    "$@" </dev/null >"$work/halorin.log" 2>&1 &
    program=$!
    pids+=("$program")
    info=$(find_window 120 '^Halorin information$') \
        || { show_logs halorin; fail "no information window"; }
    [ -z "$(timeout 5 xdotool search --onlyvisible --name '^Halorin ?$' 2>/dev/null)" ] \
        || fail "the calculator maps before the information window is closed"
    timeout 20 xdotool windowactivate --sync "$info" key Return
    main=$(find_window 60 '^Halorin ?$') || { show_logs halorin; fail "no calculator after Enter"; }
    main=$(head -n 1 <<<"$main")
    if [ "$read_field" = 1 ]; then
        # The salinity field, which has the focus as the calculator opens: selected with the
        # keys and copied with Ctrl+Insert (Ctrl+letter goes through the field's key filter,
        # which drops it). Nothing leaves the field, so nothing is recalculated.
        timeout 20 xdotool windowactivate --sync "$main" key Home shift+End ctrl+Insert
        field_text=""
        read_clipboard() { field_text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null); [ -n "$field_text" ]; }
        wait_until 20 read_clipboard || fail "nothing on the clipboard after Ctrl+C in a field"
    fi
    timeout 20 xdotool windowactivate --sync "$main" key alt+F4
    gone() { ! kill -0 "$program" 2>/dev/null; }
    wait_until 60 gone || fail "the program did not end when its window closed"
    status=0
    wait "$program" || status=$?
    [ "$status" = 0 ] || { show_logs halorin; fail "the program ended with status $status"; }
}

# ---- 1. Installed per user, started, replaced, uninstalled ----
step="English prefix"
new_prefix "$work/prefix-en"
say "fresh prefix"
# What the prefix holds before: the uninstaller must bring it back to this (Wine's temporary
# files apart).
snapshot() { (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp' -prune -o -print | LC_ALL=C sort); }
snapshot >"$work/before.txt"

step="install"
timeout 300 "$wine" "$setup" /S </dev/null || fail "setup.exe /S ended with $?"
local_app_data=$(windows_variable LOCALAPPDATA)
app_data=$(windows_variable APPDATA)
install_dir="$local_app_data\\Programs\\Halorin"
installed=$(unix_path "$install_dir")
shortcut=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Halorin.lnk")
[ -f "$installed/uninstall.exe" ] || fail "no uninstall.exe in $installed"
# The folder as built, byte for byte, and the uninstaller: nothing more.
diff -r --exclude=uninstall.exe "$folder" "$installed" || fail "the installed files differ from $folder"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
# The command-line program from the installed folder, on a cast with the expected text known.
step="halorin-derive installed"
"$wine" "$installed/halorin-derive.exe" --quiet --latitude 30 \
    "Z:$PWD/tests/derive/fixtures/cast_salinity.csv" </dev/null >"$work/derived.csv" \
    2>"$work/derive.log" || { cat "$work/derive.log" >&2; fail "halorin-derive.exe ended with $?"; }
cmp "$work/derived.csv" tests/derive/fixtures/cast_salinity.expected.csv \
    || fail "the installed halorin-derive.exe wrote other texts than expected"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Halorin'
reg_values "$key" >"$work/key.txt"
expected=(
    "DisplayName	Halorin"
    "DisplayVersion	$version"
    "Publisher	Halorin"
    "DisplayIcon	$install_dir\\Halorin.exe,0"
    "InstallLocation	$install_dir"
    "UninstallString	\"$install_dir\\uninstall.exe\""
    "QuietUninstallString	\"$install_dir\\uninstall.exe\" /S"
    "NoModify	0x1"
    "NoRepair	0x1"
)
for line in "${expected[@]}"; do
    grep -qxF "$line" "$work/key.txt" || { cat "$work/key.txt" >&2; fail "$key lacks ${line/	/=}"; }
done
# The size Apps & features shows, in KiB: that of the installed folder.
size=$(awk -F'\t' '$1 == "EstimatedSize" { print $2 }' "$work/key.txt")
actual=$(du -sk "$installed" | cut -f1)
if [ -z "$size" ] || (( size < actual * 9 / 10 || size > actual * 11 / 10 )); then
    fail "EstimatedSize $size KiB, but the folder holds $actual KiB"
fi
say "installed in $install_dir ($actual KiB), shortcut and key in place"

step="start by the shortcut (English)"
# start /wait ends with the program's own exit status.
run_program --read-field "$wine" start /wait /unix "$shortcut"
english_text=$field_text
[[ $english_text =~ ^[0-9]+\.[0-9]+$ ]] || fail "salinity \"$english_text\", not a number with a point"
say "information window, Enter, calculator, closed with status 0; salinity $english_text"

step="install over an older version"
# An older version with a file the current one no longer has, and a smaller version number.
mkdir -p "$work/older/obsolete"
cp "$folder/Halorin.exe" "$work/older/"
echo "an older version's file" >"$work/older/obsolete/notes.txt"
packaging/windows/make-installer.sh "$work/older" build-win/app/Halorin.ico 0.1.0.1 \
    "$work/older-setup.exe" >"$work/makensis.log" 2>&1 || { show_logs makensis; fail "makensis"; }
timeout 120 "$wine" "$installed/uninstall.exe" /S </dev/null || fail "uninstall.exe /S ended with $?"
timeout 300 "$wineserver" -w || fail "the uninstaller did not end"
timeout 300 "$wine" "$work/older-setup.exe" /S </dev/null || fail "the older setup.exe /S ended with $?"
[ -f "$installed/obsolete/notes.txt" ] || fail "the older version did not install"
timeout 300 "$wine" "$setup" /S </dev/null || fail "setup.exe /S over the older version ended with $?"
diff -r --exclude=uninstall.exe "$folder" "$installed" || fail "the files differ after the update"
[ "$(reg_values "$key")" = "$(cat "$work/key.txt")" ] || fail "the key differs after the update"
timeout 300 "$wine" "$setup" /S </dev/null || fail "a second setup.exe /S ended with $?"
diff -r --exclude=uninstall.exe "$folder" "$installed" || fail "the files differ after a second install"
[ "$(reg_values "$key")" = "$(cat "$work/key.txt")" ] || fail "the key differs after a second install"
say "over an older version, and over itself, the same installation as a fresh one"

step="uninstall"
timeout 120 "$wine" "$installed/uninstall.exe" /S </dev/null || fail "uninstall.exe /S ended with $?"
# The uninstaller runs from a copy in the temporary folder; all is done when the prefix's server
# ends, which also writes the registry to its files.
timeout 300 "$wineserver" -w || fail "the uninstaller did not end"
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the uninstaller left the prefix changed (above)"
[ -z "$(reg_values "$key")" ] || fail "$key is still there"
if grep -i -n halorin "$WINEPREFIX"/*.reg >&2; then
    fail "the registry still names Halorin (above)"
fi
say "uninstalled: no file, shortcut or registry entry left"

step="install for all users"
# Wine runs everything with administrator rights, as an elevated installer on Windows has them.
timeout 300 "$wine" "$setup" /S /ALLUSERS </dev/null || fail "setup.exe /S /ALLUSERS ended with $?"
machine_dir=$(unix_path "$(windows_variable ProgramFiles)\\Halorin")
diff -r --exclude=uninstall.exe "$folder" "$machine_dir" || fail "the files in $machine_dir differ"
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Halorin'
grep -qx "DisplayVersion	$version" < <(reg_values "$machine_key") || fail "no $machine_key"
[ -z "$(reg_values "$key")" ] || fail "an installation for all users wrote $key"
[ -f "$(unix_path "$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs\\Halorin.lnk")" ] \
    || fail "no shortcut in the Start menu of all users"
timeout 120 "$wine" "$machine_dir/uninstall.exe" /S </dev/null || fail "uninstall.exe /S ended with $?"
timeout 300 "$wineserver" -w || fail "the uninstaller did not end"
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the uninstaller left the prefix changed (above)"
if grep -i -n halorin "$WINEPREFIX"/*.reg >&2; then
    fail "the registry still names Halorin (above)"
fi
say "installed for all users in $machine_dir, uninstalled without a trace"

# ---- 2. The portable zip, from a path with spaces and non-ASCII letters ----
step="portable zip"
portable="$work/Programme für Tests – ñ 海"
mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$zip")
run_program "$wine" "$portable/Halorin-$version-windows-x64/Halorin.exe"
say "the unzipped program runs from $portable"

# ---- 3. German regional settings ----
step="German prefix"
# Wine reads the name alone; the host needs no such locale (bash would warn that it lacks it).
{ export LC_ALL=de_DE.UTF-8; } 2>/dev/null
new_prefix "$work/prefix-de"
locale_name=$(reg_values 'HKCU\Control Panel\International' | awk -F'\t' '$1 == "LocaleName" { print $2 }')
[ "$locale_name" = de-DE ] || fail "the prefix's user locale is \"$locale_name\", not de-DE"
timeout 300 "$wine" "$setup" /S </dev/null || fail "setup.exe /S ended with $?"
shortcut=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Halorin.lnk")
step="start by the shortcut (German)"
run_program --read-field "$wine" start /wait /unix "$shortcut"
german_text=$field_text
[ "$german_text" = "${english_text/./,}" ] \
    || fail "with a German user locale the salinity reads \"$german_text\", not \"${english_text/./,}\""
say "German user locale: salinity $german_text"

echo "installer_scenario: ok ($((SECONDS - started)) s)"
