#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and runs every test headless:
# the layout and licence checks, the media check, the suite, the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows build under Wine
# (tools/windows.sh --test), and a bounded run of each
# fuzz target.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)} # parallel builds and tests; JOBS=6 on a shared machine
fuzz_seconds=${FUZZ_SECONDS:-60}

bash "$here/tools/install-deps.sh" --tests
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

echo "== format: every C++ file as .clang-format says, every source with its licence line"
bash "$here/tools/check-format.sh"
bash "$here/tools/spdx.sh" --check

echo "== media: regenerated and compared with the shipped files"
bash "$here/tools/make-media.sh" --check

suite() { # build folder, extra cmake arguments...
  local build=$1; shift
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTAVELIRA_WERROR=ON "$@"
  cmake --build "$build" -j"$jobs"
  ctest --test-dir "$build" --output-on-failure -j"$jobs"
}

echo "== the suite"
suite "$here/build-tests"

echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  suite "$here/build-sanitize" -DTAVELIRA_SANITIZE=ON

echo "== Windows: the game cross-built, its suites and reigns under Wine"
JOBS=$jobs bash "$here/tools/windows.sh" --test

echo "== fuzzing, ${fuzz_seconds} s a target"
# A target for each tests/fuzz/fuzz_<name>.cpp, seeded from tests/fuzz/corpus/<name>/.
fuzz_targets=("$here"/tests/fuzz/fuzz_*.cpp)
fuzz_targets=("${fuzz_targets[@]##*/fuzz_}")
fuzz_targets=("${fuzz_targets[@]%.cpp}")
cmake -S "$here" -B "$here/build-fuzz" -DTAVELIRA_FUZZ=ON -DTAVELIRA_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build-fuzz" -j"$jobs"
fuzz_passed=() fuzz_failed=() fuzz_runs=0
for target in "${fuzz_targets[@]}"; do
  corpus=$(mktemp -d) log=$(mktemp)
  # A crash, a broken check or a missing seed folder ends the fuzzer with an error.
  if (cd "$here/build-fuzz" && "./tests/fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
        "$corpus" "$here/tests/fuzz/corpus/$target") 2>&1 | tee "$log" \
     && runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log") && [ -n "$runs" ]; then
    fuzz_passed+=("$target: $runs inputs")
    fuzz_runs=$((fuzz_runs + runs))
  else
    fuzz_failed+=("$target")
  fi
  rm -rf "$corpus" "$log"
done
for line in "${fuzz_passed[@]}"; do echo "  $line, no crash"; done
for target in "${fuzz_failed[@]}"; do echo "  $target: FAILED (see its output above)"; done
echo "  $fuzz_runs inputs in all"
echo "fuzz: ${#fuzz_passed[@]} passed, ${#fuzz_failed[@]} failed"
[ "${#fuzz_failed[@]}" -eq 0 ]
