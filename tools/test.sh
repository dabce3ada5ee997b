#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and runs every test headless:
# the layout and licence checks, the media check, the suite, the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded run of each
# fuzz target, the Windows build under Wine (tools/windows.sh --test), the
# browser's page in Chromium (tools/web.sh --test), and a newcomer's set-up
# in a clean Debian root (tools/fresh-debian.sh).
#
# usage: test.sh             every stage
#        test.sh --newcomer  what tools/fresh-debian.sh runs in that root: the
#                            layout, licence and media checks, the build, a
#                            reign end to end and the install test
#
# The checks run as stages side by side: each one's output goes to a log of
# its own, printed when it fails. A new stage is a function started with
# `stage NAME FUNCTION [ARGUMENTS...]` before the final `collect`.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)} # parallel builds and tests; JOBS=6 on a shared machine
fuzz_seconds=${FUZZ_SECONDS:-60}

# The tests type and read Cyrillic text: a UTF-8 locale, whatever the caller's
# (Debian always has C.UTF-8).
export LC_ALL=C.UTF-8
bash "$here/tools/install-deps.sh" --tests
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
declare -A stage_pid=() stage_began=()
stages_failed=()

stage() { # name, command and its arguments: started in the background
  local name=$1
  shift
  echo "== $name: started"
  # The moment it ends is written beside its log, for its own time.
  (
    trap 'echo "$SECONDS" >"$logs/$name.end"' EXIT
    "$@"
  ) >"$logs/$name.log" 2>&1 &
  stage_pid[$name]=$!
  stage_began[$name]=$SECONDS
}

collect() { # [name...]: waits for these stages (all started ones by default)
  local names=("$@") name
  [ $# -gt 0 ] || names=("${!stage_pid[@]}")
  for name in "${names[@]}"; do
    local status=0 took
    wait "${stage_pid[$name]}" || status=$?
    took=$(($(cat "$logs/$name.end" 2>/dev/null || echo "$SECONDS") - stage_began[$name]))
    if ((status == 0)); then
      echo "== $name: passed in $took s"
    else
      echo "== $name: FAILED after $took s; its output:"
      sed 's/^/  | /' "$logs/$name.log"
      stages_failed+=("$name")
    fi
    tail -n 3 "$logs/$name.log" | sed 's/^/  /'
    unset "stage_pid[$name]"
  done
}

formatting() { # every C++ file as .clang-format says, every source with its licence line
  bash "$here/tools/check-format.sh"
  bash "$here/tools/spdx.sh" --check
}

configure_and_build() { # build folder, extra cmake arguments...
  local build=$1
  shift
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
  cmake --build "$build" -j"$jobs"
}

run_suite() { # build folder
  ctest --test-dir "$1" --output-on-failure -j"$jobs"
}

sanitized_suite() {
  configure_and_build "$here/build-sanitize" -DTAVELIRA_SANITIZE=ON
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite "$here/build-sanitize"
}

fuzz_one() { # target: fuzz_seconds of it, seeded from tests/fuzz/corpus/<target>/
  local target=$1 corpus status=0
  corpus=$(mktemp -d)
  # A crash, a broken check or a missing seed folder ends the fuzzer with an error.
  (cd "$here/build-fuzz" && "./tests/fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    "$corpus" "$here/tests/fuzz/corpus/$target") 2>&1 || status=$?
  rm -rf "$corpus"
  return $status
}

fuzzing() { # every tests/fuzz/fuzz_<name>.cpp, all at once, fuzz_seconds each
  local targets=("$here"/tests/fuzz/fuzz_*.cpp) target runs total=0 failed=0
  targets=("${targets[@]##*/fuzz_}")
  targets=("${targets[@]%.cpp}")
  cmake -S "$here" -B "$here/build-fuzz" -DTAVELIRA_FUZZ=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$here/build-fuzz" -j"$jobs"
  declare -A fuzzer=()
  for target in "${targets[@]}"; do
    fuzz_one "$target" >"$logs/fuzz-$target.log" &
    fuzzer[$target]=$!
  done
  for target in "${targets[@]}"; do
    if wait "${fuzzer[$target]}" &&
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/fuzz-$target.log") && [ -n "$runs" ]; then
      echo "  $target: $runs inputs, no crash"
      total=$((total + runs))
    else
      echo "  $target: FAILED; its output:"
      cat "$logs/fuzz-$target.log"
      failed=$((failed + 1))
    fi
  done
  echo "  $total inputs in all"
  echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
  ((failed == 0))
}

report() {
  if [ ${#stages_failed[@]} -gt 0 ]; then
    echo "test: FAILED: ${stages_failed[*]}"
    exit 1
  fi
  echo "test: every stage passed in $SECONDS s"
}

newcomer_tests() { # what a machine set up by the README alone is likeliest to lack
  ctest --test-dir "$here/build-tests" --output-on-failure -j"$jobs" -R '^(e2e_play|install|package_sources)$'
}

if [ "${1:-}" = --newcomer ]; then
  stage format formatting
  stage media bash "$here/tools/make-media.sh" --check
  stage build configure_and_build "$here/build-tests"
  collect build
  [ ${#stages_failed[@]} -eq 0 ] && stage tests newcomer_tests
  collect
  report
  exit
fi

# The quick checks and the fuzzers (their build, then their runs) beside the
# plain build; once it is built, the plain suite, whose end-to-end runs mostly
# wait on the game, beside the sanitizer's build and suite, the fuzzers still
# running and the Windows build.
stage format formatting
stage media bash "$here/tools/make-media.sh" --check
stage fuzz fuzzing
# A clean Debian root beside them, set up as the README says (needs root).
stage fresh-debian env JOBS="$jobs" bash "$here/tools/fresh-debian.sh"
stage build configure_and_build "$here/build-tests"
collect build
[ ${#stages_failed[@]} -eq 0 ] && stage suite run_suite "$here/build-tests"
stage sanitize sanitized_suite
# The browser's packages first, while the suites run, so that the Windows
# build's install below is the only one at a time.
bash "$here/tools/install-deps.sh" --web
# The Windows build beside them: its toolchain from the cache (built there
# when missing), the game, the zip and the installer.
stage windows-build env JOBS="$jobs" bash "$here/tools/windows.sh"
# Beside it, the browser's toolchain (when missing) and the site.
stage web-build env JOBS="$jobs" bash "$here/tools/web.sh"
collect
# Its suites and reigns under Wine on their own, once the machine is quiet:
# Wine's start of a program is slow enough under a full load to miss a wait.
[ ${#stages_failed[@]} -eq 0 ] && stage windows env JOBS="$jobs" bash "$here/tools/windows.sh" --test
collect
# Then the page played in Chromium (the site is built already: this is the test alone).
[ ${#stages_failed[@]} -eq 0 ] && stage web env JOBS="$jobs" bash "$here/tools/web.sh" --test
collect

report
