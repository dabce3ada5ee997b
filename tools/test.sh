#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test headless:
# the media check, the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded run of each fuzz target.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

bash "$here/tools/install-deps.sh" --tests
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

echo "== media: regenerated and compared with the shipped files"
bash "$here/tools/make-media.sh" --check

suite() { # build folder, extra cmake arguments...
  local build=$1; shift
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug "$@"
  cmake --build "$build" -j"$jobs"
  ctest --test-dir "$build" --output-on-failure -j"$jobs"
}

echo "== the suite"
suite "$here/build-tests"

echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  suite "$here/build-sanitize" -DTAVELIRA_SANITIZE=ON

echo "== fuzzing, ${fuzz_seconds} s a target"
cmake -S "$here" -B "$here/build-fuzz" -DTAVELIRA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build-fuzz" -j"$jobs"
for target in numberentry resultsfile avireader; do
  corpus=$(mktemp -d)
  (cd "$here/build-fuzz" && "./tests/fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
     "$corpus" "$here/tests/fuzz/corpus/$target")
  rm -rf "$corpus"
done
echo "fuzz: 3 passed, 0 failed"
