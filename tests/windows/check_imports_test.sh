#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# That check_imports.sh finds what it is for, on a copy of a real deployment folder: the folder
# as made passes; with any one of its top-folder DLLs taken out it fails and names that DLL; with
# a DLL that nothing imports added, or a needed one moved into a plugin folder, it fails too.
#   tests/windows/check_imports_test.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=${1:?usage: check_imports_test.sh FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/Halorin
cp -r "$source" "$copy"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# CASE EXPECTED_TEXT: the check must fail and say EXPECTED_TEXT.
expect_failure()
{
    local case=$1 expected=$2 output
    if output=$(bash "$here/check_imports.sh" "$copy" 2>&1); then
        fail "$case: the check passed"
    elif ! grep -qF -- "$expected" <<<"$output"; then
        fail "$case: the check failed without saying \"$expected\": $output"
    else
        echo "ok: $case"
    fi
}

bash "$here/check_imports.sh" "$copy" >/dev/null || fail "the folder as made does not pass"

mapfile -t dlls < <(cd "$copy" && find . -maxdepth 1 -type f -iname '*.dll' -printf '%f\n' | sort)
[ "${#dlls[@]}" -ge 7 ] || fail "only ${#dlls[@]} DLLs beside Halorin.exe: ${dlls[*]}"
for dll in "${dlls[@]}"; do
    mv "$copy/$dll" "$work/$dll"
    expect_failure "without $dll" "imports $dll,"
    mv "$work/$dll" "$copy/$dll"
done

# A library nobody loads.
cp "$copy/${dlls[0]}" "$copy/unused.dll"
expect_failure "with an extra unused.dll" "unused.dll is shipped, but nothing imports it"
rm "$copy/unused.dll"

# Beside the plugin is not where the loader looks for what the plugin imports.
mv "$copy/Qt6Widgets.dll" "$copy/styles/"
expect_failure "Qt6Widgets.dll in styles/" "imports Qt6Widgets.dll,"
mv "$copy/styles/Qt6Widgets.dll" "$copy/"

bash "$here/check_imports.sh" "$copy" >/dev/null || fail "the restored folder does not pass"
[ "$failures" -eq 0 ] || exit 1
echo "check_imports_test: all cases as expected"
