#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game's benchmarks by hand (they are never part of CI): start-up to
# the first painted window against a bare Qt window, under Xvfb and under the
# offscreen platform; the peak memory of a scripted ten-year reign against the
# bare window's; the timings of the cues and the handlers.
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
    "$bin/bench_reign" 10 2>/dev/null >>"$work/reign"
  done

  echo "== $platform: start-up, ms since the process began, median of $runs runs"
  printf '%-6s %7s %7s %7s %7s %16s %10s\n' "" main app built paint "(least .. most)" "peak RSS"
  for program in bare game; do
    read -r _ least most < <(spread first-paint-ms "$work/$program")
    printf '%-6s %7s %7s %7s %7s %16s %7s MB\n' "$program" \
      "$(median main-ms "$work/$program")" "$(median app-ms "$work/$program")" \
      "$(median built-ms "$work/$program")" "$(median first-paint-ms "$work/$program")" \
      "($least .. $most)" "$(megabytes "$(median peak-rss-kb "$work/$program")")"
  done
  echo "ratio game/bare, first paint: $(ratio "$(median first-paint-ms "$work/game")" \
    "$(median first-paint-ms "$work/bare")")x   (aim: within 1.5x)"

  local bare_kb reign_kb
  bare_kb=$(median peak-rss-kb "$work/bare")
  reign_kb=$(median peak-rss-kb "$work/reign")
  echo "== $platform: peak RSS of a scripted ten-year reign (median of 3)"
  echo "reign $(megabytes "$reign_kb") MB   bare window $(megabytes "$bare_kb") MB" \
    "  ratio $(ratio "$reign_kb" "$bare_kb")x"
  rm -f "$work/bare" "$work/game" "$work/reign"
}

# Xvfb picks a free display itself and writes its number once it is ready.
# Without -noreset it resets whenever its last client leaves, and the next
# program would wait for that.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for ((i = 0; i < 100; ++i)); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb measure "xcb (Xvfb)"
kill "$xvfb"
xvfb=
QT_QPA_PLATFORM=offscreen measure offscreen

echo "== offscreen: cues and handlers (QBENCHMARK, wall time, median of 3)"
QT_QPA_PLATFORM=offscreen "$bin/bench_handlers" -median 3 2>/dev/null | awk '
  /^RESULT/ { sub(/^RESULT : HandlersBench::/, ""); sub(/:$/, ""); name = $0; next }
  name != "" && /per iteration/ { printf "%-45s %10s %s\n", name, $1, $2; name = "" }
  /^(FAIL|Totals)/ { print }'
