#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it in the run folder,
# where its media lie and where it keeps its hall of fame (rez.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

bash "$here/tools/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build "$here/build" --target tavelira -j"$(nproc)"

run="$here/run"
mkdir -p "$run"
for folder in "$here"/media/*/; do
  ln -sfn "$folder" "$run/$(basename "$folder")"
done
cd "$run"
exec "$here/build/app/tavelira"
