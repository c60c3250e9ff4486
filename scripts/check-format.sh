#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C or C++ file of the tree differs from what clang-format makes of it, or when a
# shell script of the tree draws any remark from shellcheck.
#   scripts/check-format.sh        check
#   scripts/check-format.sh --fix  reformat the C and C++ files in place
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/common.sh
. scripts/lib/common.sh

install_packages clang-format shellcheck git

mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
clang-format --dry-run -Werror "${files[@]}"
echo "clang-format: ${#files[@]} files formatted"

# The scripts by their first line, whatever their names, and the sourced ones of scripts/lib;
# -x follows what they source.
scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == scripts/lib/*.sh ]] || head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh$'; then
        scripts+=("$file")
    fi
done < <(git ls-files -z)
shellcheck -x "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"
