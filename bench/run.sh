#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game's benchmarks by hand (they are never part of CI): start-up to
# the first painted window against a bare Qt window, under Xvfb and under the
# offscreen platform, and the shared libraries mapped then; the peak memory
# and the longest handler of a scripted twenty-year reign; the timings of the
# cues and the handlers. Each figure is printed with its target.
#
#   bench/run.sh [build folder] [runs]     (defaults: build-bench, 20)
#
# The build folder is configured with -DCMAKE_BUILD_TYPE=Release -DTAVELIRA_BENCH=ON.
set -euo pipefail
export LC_NUMERIC=C SDL_AUDIODRIVER=dummy
source_dir=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$source_dir/build-bench}/bench
runs=${2:-20}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb"; rm -rf "$work"' EXIT
source "$source_dir/bench/measuring.sh"
use_own_font_cache "$work"

# Start-up and memory on the platform of the environment.
measure() {
  local platform=$1 program least most
  launch "$bin/bench_bare" >/dev/null 2>&1 # fills the disk cache
  launch "$bin/bench_startup" >/dev/null 2>&1
  for ((i = 0; i < runs; ++i)); do # alternated, so both meet the same load
    launch "$bin/bench_bare" 2>/dev/null >>"$work/bare"
    launch "$bin/bench_startup" 2>/dev/null >>"$work/game"
  done
  for ((i = 0; i < 3; ++i)); do
    "$bin/bench_reign" 20 500 2>/dev/null >>"$work/reign"
    "$bin/bench_reign" 20 0 2>/dev/null >>"$work/reign-at-once"
  done

  echo "== $platform: start-up, ms since the process began, median of $runs runs"
  printf '%-6s %7s %7s %7s %7s %16s %10s %10s\n' "" main app built paint "(least .. most)" "peak RSS" libraries
  for program in bare game; do
    read -r _ least most < <(spread first-paint-ms "$work/$program")
    printf '%-6s %7s %7s %7s %7s %16s %7s MB %10s\n' "$program" \
      "$(median main-ms "$work/$program")" "$(median app-ms "$work/$program")" \
      "$(median built-ms "$work/$program")" "$(median first-paint-ms "$work/$program")" \
      "($least .. $most)" "$(megabytes "$(median peak-rss-kb "$work/$program")")" \
      "$(printf %.0f "$(median shared-libraries "$work/$program")")"
  done
  echo "ratio game/bare, first paint: $(ratio "$(median first-paint-ms "$work/game")" \
    "$(median first-paint-ms "$work/bare")")x   (target: $2x at most)"
  echo "ratio game/bare, shared libraries at the first paint: $(ratio \
    "$(median shared-libraries "$work/game")" "$(median shared-libraries "$work/bare")")x   (target: 1.3x at most)"

  local bare_kb reign_kb
  bare_kb=$(median peak-rss-kb "$work/bare")
  reign_kb=$(median peak-rss-kb "$work/reign")
  echo "== $platform: a scripted twenty-year reign (median of 3)"
  echo "peak RSS: reign $(megabytes "$reign_kb") MB, bare window $(megabytes "$bare_kb") MB," \
    "ratio $(ratio "$reign_kb" "$bare_kb")x   (target: 1.6x at most)"
  echo "longest handler: $(median longest-handler-ms "$work/reign") ms" \
    "($(field longest-handler "$work/reign" | sort | uniq -c | sort -rn | awk '{ printf "%s%s", s, $2; s = ", " }'))," \
    "with its paint $(median longest-painted-ms "$work/reign") ms   (target: under 16 ms)"
  echo "first \"ОК\" 0.5 s after the window is up: $(median first-ok-ms "$work/reign") ms;" \
    "pressed at once: $(median first-ok-ms "$work/reign-at-once") ms" \
    "(longest handler then $(median longest-handler-ms "$work/reign-at-once") ms)"
  rm -f "$work/bare" "$work/game" "$work/reign" "$work/reign-at-once"
}

# Xvfb picks a free display itself and writes its number once it is ready.
# Without -noreset it resets whenever its last client leaves, and the next
# program would wait for that.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for ((i = 0; i < 100; ++i)); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb measure "xcb (Xvfb)" 1.3
kill "$xvfb"
xvfb=
QT_QPA_PLATFORM=offscreen measure offscreen 1.5

echo "== offscreen: cues and handlers (QBENCHMARK, wall time, median of 3)"
echo "(targets per call: golos under 0.5 ms, anim under 1.5 ms, delec under 2 ms)"
QT_QPA_PLATFORM=offscreen "$bin/bench_handlers" -median 3 2>/dev/null | awk '
  /^RESULT/ { sub(/^RESULT : HandlersBench::/, ""); sub(/:$/, ""); name = $0; next }
  name != "" && /per iteration/ { printf "%-45s %10s %s\n", name, $1, $2; name = "" }
  /^(FAIL|Totals)/ { print }'
