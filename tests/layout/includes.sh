#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each library includes only what lies beneath it: fails, naming the lines,
# when a file includes a header of a folder its library may not use. The
# platform layer's folders know nothing of the game and each only the folders
# beneath it; the results file knows the system and itself, nothing of the
# window (ui/), the reign or the widgets.
set -euo pipefail
root=${1:?usage: includes.sh <source folder>}
cd "$root"

# library, its files, and the folders whose headers they may include. The
# window's hall of fame lies beside the results file but is the window's.
layers="
tavelira_platform_system   platform/system/*   system
tavelira_platform_media    platform/media/*    system media
tavelira_platform_desktop  platform/desktop/*  desktop
tavelira_platform_widgets  platform/widgets/*  system media desktop widgets
tavelira_resultsfile       halloffame/*        system halloffame
"
not_resultsfile=halloffame/hall.cpp

failed=0
while read -r library pattern may_include; do
  [ -n "$library" ] || continue
  sources=()
  for file in $pattern; do
    case $file in
      "$not_resultsfile") ;;
      *.h | *.cpp) sources+=("$file") ;;
    esac
  done
  if [ ${#sources[@]} -eq 0 ]; then
    echo "$library: no files in $pattern" >&2
    failed=1
    continue
  fi
  # Every include of a header in a folder of the tree, by quotes or angle
  # brackets, with or without ../, that is no folder it may use; a header of
  # Qt or of the system (<QString>, <sys/stat.h>) names no folder of the tree.
  if found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*[A-Za-z0-9_]+/' "${sources[@]}" |
    grep -vE "#[[:space:]]*include[[:space:]]*\"(${may_include// /|})/" |
    grep -E '#[[:space:]]*include[[:space:]]*("|<(\.\./)*(platform|system|media|desktop|widgets|ui|reign|halloffame|app|tests)/)'); then
    echo "$library may include only $may_include, but:" >&2
    echo "$found" >&2
    failed=1
  else
    echo "$library: includes only $may_include"
  fi
done <<<"$layers"
exit $failed
