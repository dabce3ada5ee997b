#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game's benchmarks by hand (they are never part of CI): start-up to
# the first painted window against a bare Qt window, under Xvfb and under the
# offscreen platform, each without a D-Bus session bus and with one of its
# own (as every desktop has), and the shared libraries mapped then; the peak
# memory, the longest handler and the first "ОК" of a scripted twenty-year
# reign; the wake-ups and CPU of the idle game; the timings of the cues and
# the handlers. Each figure is printed with its target.
#
#   bench/run.sh [build folder] [runs]     (defaults: build-bench, 40)
#
# The build folder is configured with -DCMAKE_BUILD_TYPE=Release -DTAVELIRA_BENCH=ON.
set -euo pipefail
export LC_NUMERIC=C SDL_AUDIODRIVER=dummy
source_dir=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$source_dir/build-bench}/bench
runs=${2:-40}
work=$(mktemp -d)
xvfb= bus=
trap '[ -n "$xvfb" ] && kill "$xvfb"; [ -n "$bus" ] && kill "$bus"; rm -rf "$work"' EXIT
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
    # As on a player's machine, SDL looks for a sound server itself.
    env -u SDL_AUDIODRIVER "$bin/bench_reign" 20 0 2>/dev/null >>"$work/reign-own-driver"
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
    "(longest handler then $(median longest-handler-ms "$work/reign-at-once") ms);" \
    "pressed at once with SDL choosing its own driver: $(median first-ok-ms "$work/reign-own-driver") ms   (target: under 16 ms)"
  rm -f "$work/bare" "$work/game" "$work/reign" "$work/reign-at-once" "$work/reign-own-driver"
}

# The wake-ups (voluntary and involuntary context switches of all its
# threads) and the CPU of the game at rest on its start screen, counted over
# `seconds` once the sound output has had time to settle.
idle() {
  local seconds=10 pid thread name
  mkdir -p "$work/idle"
  (cd "$work/idle" && exec "$game") >"$work/idle.log" 2>&1 &
  pid=$!
  sleep 5
  declare -A before=()
  switches() { awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }' "$1/status" 2>/dev/null; }
  cpu() { cat /proc/"$pid"/task/*/schedstat | awk '{ ns += $1 } END { print ns }'; } # ns on a CPU
  for thread in /proc/$pid/task/*; do before[$thread]=$(switches "$thread"); done
  local cpu_before
  cpu_before=$(cpu)
  sleep "$seconds"
  local cpu_after total=0 per_thread=""
  cpu_after=$(cpu)
  for thread in /proc/$pid/task/*; do
    local now woke
    now=$(switches "$thread")
    woke=$((now - ${before[$thread]:-0}))
    name=$(cat "$thread/comm" 2>/dev/null || echo gone)
    total=$((total + woke))
    ((woke == 0)) || per_thread+=" $name $(ratio "$woke" "$seconds")"
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "idle on the start screen, over $seconds s: $(ratio "$total" "$seconds") wake-ups a second" \
    "(by thread:${per_thread:- none}), CPU $(awk -v t=$((cpu_after - cpu_before)) -v s="$seconds" \
      'BEGIN { printf "%.3f", 100 * t / 1e9 / s }') % of a core   (target: no wake-up of the sound path)"
}
game=$(cd "$(dirname "$bin")/app" && pwd)/tavelira

# A D-Bus session bus of the benchmark's own, as every desktop has one.
start_bus() {
  DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=3 3>"$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
  bus=$(cat "$work/bus")
}
stop_bus() {
  kill "$bus"
  bus=
  unset DBUS_SESSION_BUS_ADDRESS
}

# Xvfb picks a free display itself and writes its number once it is ready.
# Without -noreset it resets whenever its last client leaves, and the next
# program would wait for that.
# BENCH_DISPLAY=:N gives it a display number of its own.
unset DBUS_SESSION_BUS_ADDRESS
if [ -n "${BENCH_DISPLAY:-}" ]; then
  echo "${BENCH_DISPLAY#:}" >"$work/display"
  Xvfb "$BENCH_DISPLAY" -noreset -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
  sleep 1
else
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
fi
xvfb=$!
for ((i = 0; i < 100; ++i)); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
QT_QPA_PLATFORM=xcb measure "xcb (Xvfb), no session bus" 1.1
QT_QPA_PLATFORM=xcb idle
start_bus
QT_QPA_PLATFORM=xcb measure "xcb (Xvfb), a session bus" 1.1
QT_QPA_PLATFORM=xcb idle
kill "$xvfb"
xvfb=
QT_QPA_PLATFORM=offscreen measure "offscreen, a session bus" 1.25
stop_bus
QT_QPA_PLATFORM=offscreen measure "offscreen, no session bus" 1.25

echo "== offscreen: cues and handlers (QBENCHMARK, wall time, median of 3)"
echo "(targets per call: golos under 0.5 ms, anim under 1.5 ms, delec under 2 ms)"
QT_QPA_PLATFORM=offscreen "$bin/bench_handlers" -median 3 2>/dev/null | awk '
  /^RESULT/ { sub(/^RESULT : HandlersBench::/, ""); sub(/:$/, ""); name = $0; next }
  name != "" && /per iteration/ { printf "%-45s %10s %s\n", name, $1, $2; name = "" }
  /^(FAIL|Totals)/ { print }'
