#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ source and header is laid out as .clang-format says;
# lists the files that are not and fails. With --fix, reformats them instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
clang_format=${CLANG_FORMAT:-clang-format-14}
cd "$here"
command -v "$clang_format" >/dev/null || { echo "$clang_format is missing (apt-get install clang-format-14)" >&2; exit 1; }

source "$here/tools/treefiles.sh"
listing=$(tree_files '*.cpp' '*.h')
mapfile -t files <<<"$listing"

if [ "${1:-}" = "--fix" ]; then
  "$clang_format" -i --style=file "${files[@]}"
  exit 0
fi

unformatted=()
for f in "${files[@]}"; do
  "$clang_format" --style=file --dry-run --Werror "$f" 2>/dev/null || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not formatted (bash tools/check-format.sh --fix reformats them):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
