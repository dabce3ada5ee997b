#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test headless.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$here/tools/install-deps.sh" --tests
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

cmake -S "$here" -B "$here/build-tests" -DCMAKE_BUILD_TYPE=Debug
cmake --build "$here/build-tests" -j"$jobs"
ctest --test-dir "$here/build-tests" --output-on-failure -j"$jobs"
