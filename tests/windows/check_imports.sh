#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a Windows deployment folder for what the loader would not find: reads the import tables
# (delay-loaded ones included) of every .exe and .dll in it and fails, naming the file and the
# DLL, when an imported DLL is neither shipped beside Halorin.exe nor a part of Windows. Also fails
# on a shipped DLL in the top folder that nothing imports: the folder holds what runs, nothing
# more. The plugins in the subfolders are loaded by Qt by path, and what they import is looked up
# in the program's folder, so only the top folder counts as shipped.
#   tests/windows/check_imports.sh FOLDER
# Needs x86_64-w64-mingw32-objdump (binutils-mingw-w64-x86-64).
set -euo pipefail
folder=${1:?usage: check_imports.sh FOLDER}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
[ -f "$folder/Halorin.exe" ] || { echo "FAIL: no Halorin.exe in $folder" >&2; exit 1; }

# DLLs that are part of every Windows 10 and 11, which the program may import but must not ship:
# those the shipped files import today, so that a new one is looked at before it is added here.
# Lower case; the loader compares names without regard to case.
system_dlls=(
    # the kernel, processes, memory, files, the registry, accounts
    kernel32.dll advapi32.dll userenv.dll version.dll authz.dll netapi32.dll mpr.dll wtsapi32.dll
    # windows, messages, drawing, input methods, sound for the message boxes
    user32.dll gdi32.dll imm32.dll winmm.dll
    # the shell, COM, dialogs, themes, the compositor, the monitors' DPI
    shell32.dll shlwapi.dll ole32.dll oleaut32.dll comdlg32.dll uxtheme.dll dwmapi.dll shcore.dll
    # DirectWrite and Direct3D, which Qt's font engine and painting use
    dwrite.dll d3d9.dll d3d11.dll dxgi.dll
    # the C runtime MinGW-w64 builds on, a part of Windows since NT 4
    msvcrt.dll
    # sockets, which Qt Core's event dispatcher uses for its wake-ups
    ws2_32.dll
)
is_system()
{
    local name=$1 known
    # The API sets: names the loader maps to the system's own libraries.
    [[ $name == api-ms-win-* || $name == ext-ms-win-* ]] && return 0
    for known in "${system_dlls[@]}"; do
        [ "$name" = "$known" ] && return 0
    done
    return 1
}

declare -A shipped=() used=()
while IFS= read -r -d '' dll; do
    name=$(basename "$dll")
    shipped[${name,,}]=$name
done < <(find "$folder" -maxdepth 1 -type f -iname '*.dll' -print0)

failures=0
files=0
while IFS= read -r -d '' file; do
    files=$((files + 1))
    relative=${file#"$folder"/}
    if ! imports=$("$objdump" -p "$file" 2>&1); then
        echo "FAIL: $relative: objdump cannot read it: $imports" >&2
        failures=$((failures + 1))
        continue
    fi
    while IFS= read -r name; do
        key=${name,,}
        used[$key]=1
        if [ -z "${shipped[$key]:-}" ] && ! is_system "$key"; then
            echo "FAIL: $relative imports $name, which is neither in the folder nor a part of Windows" >&2
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*DLL Name: *//p' <<<"$imports" | tr -d '\r' | sort -u)
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)

for key in "${!shipped[@]}"; do
    if [ -z "${used[$key]:-}" ]; then
        echo "FAIL: ${shipped[$key]} is shipped, but nothing imports it" >&2
        failures=$((failures + 1))
    fi
done

if [ "$failures" -gt 0 ]; then
    echo "check_imports: $failures problem(s) in $folder" >&2
    exit 1
fi
echo "check_imports: the imports of all $files programs and libraries in $folder are satisfied"
