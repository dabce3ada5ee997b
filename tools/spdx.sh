#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line at the head of every source file:
#   // SPDX-License-Identifier: GPL-3.0-or-later     (C++)
#   # SPDX-License-Identifier: GPL-3.0-or-later      (shell, CMake, Python; after a #! line)
#
# usage: spdx.sh --check   lists the sources without it; fails if there are any
#        spdx.sh --add     writes it into those files, leaving the others as they are
set -euo pipefail
cd "$(dirname "$0")/.."
licence="SPDX-License-Identifier: GPL-3.0-or-later"
mode=${1:-}
[ "$mode" = --check ] || [ "$mode" = --add ] || { sed -n '7,8s/^# //p' "$0" >&2; exit 2; }

source tools/treefiles.sh
listing=$(tree_files '*.cpp' '*.h' '*.sh' '*.py' 'CMakeLists.txt' '*/CMakeLists.txt' '.ci/run' 'desktop/tavelira.in')
mapfile -t files <<<"$listing"
missing=()
for f in "${files[@]}"; do
  head -n 2 "$f" | grep -qx "\(//\|#\) $licence" || missing+=("$f")
done

if [ "$mode" = --check ]; then
  [ ${#missing[@]} -eq 0 ] && { echo "spdx: ${#files[@]} files carry the licence line"; exit 0; }
  echo "without the licence line (bash tools/spdx.sh --add writes it):"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi

for f in "${missing[@]}"; do
  case $f in
    *.cpp | *.h) line="// $licence" ;;
    *) line="# $licence" ;;
  esac
  if head -n 1 "$f" | grep -q '^#!'; then
    sed -i "1a $line" "$f"
  else
    sed -i "1i $line" "$f"
  fi
done
echo "spdx: the licence line written into ${#missing[@]} files"
