# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the real game under Xvfb as a person would, with xdotool: one X server
# per script, one game process per scenario, every wait bounded. Sourced by
# the play*.sh scripts, which define the scenarios.
#
# Positions are the window's design coordinates (798 x 534); the window is
# laid out for the screen's resolution, so they are scaled by the window's
# real size. The ledger grid's columns and rows are not scaled.
# Cells and clipboard: the grid's in-place editor selects its cell's text, so
# Ctrl+C there and xclip read the ledger back the way a player could copy it.

# Positions are "x y" pairs and regions "left top width height", split into
# arguments on purpose; the names are used by the scripts that source this.
# shellcheck disable=SC2034,SC2046,SC2086
set -uo pipefail

e2e_timeout=${E2E_TIMEOUT:-20}
design_width=798
design_height=534
grid_columns=(191 162 172 171)
grid_row_pitch=25 # row height 24 and the grid line
faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
main_title="Тавелира$(printf '%26s' '')Орнесса$(printf '%45s' '')г. Корвельск"
media_folders=(Audio Delo Voev Gena Doch Bandit)
# The game runs itself, or under the command in E2E_RUNNER (Wine, for the Windows build).
read -ra game_runner <<<"${E2E_RUNNER:-}"
# The scripts start an Xvfb of their own, or play on the X server E2E_DISPLAY
# names (a compositor's XWayland), whose screen E2E_SCREEN_DISPLAY's root shows
# when that server cannot show its own (a rootless XWayland: the compositor's
# output there, laid 1:1 at the origin). The game runs on Qt's X11 platform, or
# on the one it chooses itself with E2E_QT_PLATFORM empty.
game_platform=${E2E_QT_PLATFORM-xcb}

# Screen regions of the window's components: left top width height.
region_edit1="168 272 169 24"
region_buy="360 272 75 25"
# The question over the entry field, which only the trading screen shows; the
# buttons lie over the start screen's title picture.
region_trading="16 248 316 16"
region_report="160 16 48 16"
region_next="700 272 60 25" # the part of "ДАЛЬШЕ" that no other button covers
region_hall_button="360 176 113 25"
region_edit2="80 176 153 24"
region_hall_list="16 0 329 25"
# Click points: design centres.
at_edit1="252 284"
at_button13="312 332"
at_buy="397 284"
at_sell="493 284"
at_end_trading="620 284"
at_report_ok="637 284"
at_balance="80 28"
at_next="700 284"
at_hall="416 188"
at_edit2="156 188"
at_button2="272 188"
at_exit="416 220"

passed=0
failed=0

# --- set-up and tear-down -------------------------------------------------

# E2E_PART=k/n runs only the k-th of n parts of the scenarios (every n-th
# one from the k-th), so that the parts of a long set run side by side.
e2e_part=${E2E_PART:-1/1}
scenario_index=0

e2e_setup() { # game binary, output folder or "", name of this set of scenarios
  game_bin=$(readlink -f "$1")
  media_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../media" && pwd)
  scenario=setup
  ww=''
  [ -x "$game_bin" ] || { echo "e2e: no game binary at '$1'"; exit 2; }
  [[ $e2e_part =~ ^([1-9][0-9]*)/([1-9][0-9]*)$ ]] && ((BASH_REMATCH[1] <= BASH_REMATCH[2])) ||
    { echo "e2e: E2E_PART must be k/n with 1 <= k <= n, not '$e2e_part'"; exit 2; }
  out=${2:-${E2E_OUT:-$(dirname "$(dirname "$game_bin")")/e2e-out}}/$3
  [ "$e2e_part" = 1/1 ] || out=$out-${e2e_part%/*}
  # Without the tools the test is skipped (exit 77), not failed.
  local tool
  for tool in Xvfb setxkbmap xdotool xclip xwininfo import convert iconv; do
    command -v "$tool" >/dev/null || { echo "e2e: skipped: $tool is missing (tools/install-deps.sh --tests)"; exit 77; }
  done
  [ -n "$faketime_lib" ] || { echo "e2e: skipped: libfaketime is missing (tools/install-deps.sh --tests)"; exit 77; }
  rm -rf "$out"
  mkdir -p "$out"
  work=$(mktemp -d)
  xvfb_pid=''
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  if [ -n "${E2E_DISPLAY:-}" ]; then
    DISPLAY=$E2E_DISPLAY
  else
    # -noreset: the server would reset when the last game of a scenario goes,
    # refusing the next one that connects meanwhile.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_until "Xvfb to start" grep -q '^[0-9]' "$work/display"
    DISPLAY=:$(head -n1 "$work/display")
  fi
  export DISPLAY
  screen_display=${E2E_SCREEN_DISPLAY:-$DISPLAY}
  # Cyrillic letters on the keyboard, so that xdotool types them with keys the
  # game already knows rather than remapping one key per letter, which loses
  # letters on a busy machine. XWayland's keyboard is its compositor's.
  [ -n "${E2E_DISPLAY:-}" ] || setxkbmap -layout us,ru
  unset QT_QPA_PLATFORM
  echo "e2e: X server $DISPLAY, screen $screen_display, screenshots in $out"
}

e2e_cleanup() {
  [ -s "$work/game.pid" ] && kill -KILL "$(cat "$work/game.pid")" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}

e2e_summary() {
  echo "e2e: $passed passed, $failed failed"
  ((failed == 0))
}

# Runs one scenario in a subshell: die ends it, check records a failure and
# lets it go on; the game is ended either way.
run_scenario() { # name, function and its arguments
  scenario_index=$((scenario_index + 1))
  (((scenario_index - 1) % ${e2e_part#*/} + 1 == ${e2e_part%/*})) || return 0
  scenario=$1
  shift
  rm -f "$work/failed"
  mkdir -p "$out/$scenario"
  echo "e2e: -- $scenario"
  (
    trap game_stop EXIT
    shot_number=0
    "$@"
  )
  if (($? == 0)) && [ ! -e "$work/failed" ]; then
    passed=$((passed + 1))
    echo "e2e: -- $scenario: passed"
  else
    failed=$((failed + 1))
    echo "e2e: -- $scenario: FAILED (screenshots in $out/$scenario)"
  fi
}

fail() {
  echo "e2e: FAIL [$scenario]: $*"
  touch "$work/failed"
}

die() {
  fail "$@"
  [ -n "${ww:-}" ] && shot failure
  [ -n "${game_log:-}" ] && sed 's/^/e2e: game: /' "$game_log" | tail -n 20
  exit 1
}

check() { # description, command...
  local what=$1
  shift
  "$@" || fail "$what"
}

same() { # description, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

wait_until() { # description, command...: retried for at most e2e_timeout seconds
  local what=$1 deadline=$((SECONDS + e2e_timeout))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || die "timed out after ${e2e_timeout} s waiting for $what"
    sleep 0.1
  done
}

# --- the game process -----------------------------------------------------

# A run folder holding the shipped media, as the game expects beside it.
make_run_folder() { # folder
  mkdir -p "$1"
  local d
  for d in "${media_folders[@]}"; do cp -r "$media_dir/$d" "$1/"; done
}

# The clock is frozen at the given time of day; the game draws its random
# numbers from it, so it decides the endowment, the prices and the events.
# libfaketime reads the file afresh at every clock reading of every thread,
# into buffers they share without a lock: a reading begun before the change
# can still set the old time after it. Wine reads the clock from many
# threads all the time, so a running game gets a moment to settle.
set_clock() { # "YYYY-MM-DD hh:mm:ss"
  echo "$1" >"$work/clock.new"
  mv "$work/clock.new" "$work/clock"
  if [ -n "${game_pid:-}" ] && kill -0 "$game_pid" 2>/dev/null; then sleep 1; fi
}

game_start() { # run folder, clock
  set_clock "$2"
  game_log=$out/$scenario/game.log
  (
    cd "$1" &&
      if [ -n "$game_platform" ]; then export QT_QPA_PLATFORM=$game_platform; else unset QT_QPA_PLATFORM; fi
      exec env SDL_AUDIODRIVER=dummy TZ=UTC \
        LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$work/clock" \
        FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "${game_runner[@]}" "$game_bin"
  ) >"$game_log" 2>&1 &
  game_pid=$!
  echo "$game_pid" >"$work/game.pid"
  main_win='' ww=''
  wait_until "the main window" find_main_window
  read -r ox oy ww wh <<<"$(window_geometry "$main_win")"
  # A compositor places the window after it is mapped.
  [ "$screen_display" = "$DISPLAY" ] || wait_until "the window where the screen shows it" window_placed
  # The first activation prepares the start screen.
  xdotool windowfocus --sync "$main_win"
  wait_until "the start screen's entry field" drawn $region_edit1
}

# xwininfo's place on the screen, right under a window manager's frame too.
window_geometry() { # window: "x y width height"
  xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Absolute upper-left [XY]: *//p; s/^ *Width: *//p; s/^ *Height: *//p' | paste -sd ' '
}

# The screen shows the window where it lies: all but one in a hundred of its
# pixels (a pointer or a text cursor over it) are the window's own.
on_screen() { # window, x y width height
  local differ
  import -window "$1" "$work/window.png" 2>/dev/null &&
    import -display "$screen_display" -window root -crop "${4}x${5}+$2+$3" +repage "$work/screen.png" 2>/dev/null ||
    return 1
  # compare's status only says whether any pixel differs.
  differ=$(compare -metric AE -fuzz 2% "$work/window.png" "$work/screen.png" null: 2>&1)
  [[ $differ =~ ^[0-9]+$ ]] && ((differ * 100 < $4 * $5))
}

window_placed() {
  read -r ox oy ww wh <<<"$(window_geometry "$main_win")"
  on_screen "$main_win" "$ox" "$oy" "$ww" "$wh"
}

find_main_window() {
  main_win=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1)
  [ -n "$main_win" ]
}

game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }

game_alive() {
  kill -0 "$game_pid" 2>/dev/null && xwininfo -id "$main_win" 2>/dev/null | grep -q 'IsViewable'
}

# The game keeps nothing between clicks, so ending it hard loses nothing.
game_stop() {
  [ -n "${game_pid:-}" ] || return 0
  kill -KILL "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  : >"$work/game.pid"
}

# --- what the screen shows ------------------------------------------------

sx() { echo $((ox + ($1 * ww * 2 + design_width) / (2 * design_width))); }
sy() { echo $((oy + ($1 * wh * 2 + design_height) / (2 * design_height))); }

click() { # design x, y
  xdotool mousemove "$(sx "$1")" "$(sy "$2")" click 1
}

type_text() {
  # On XWayland the compositor sets the keyboard group back under xdotool's
  # feet, now and then losing a letter of another layout: such text is pasted.
  if [ -n "${E2E_DISPLAY:-}" ] && LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
    printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1
    xdotool key shift+Insert
    return
  fi
  xdotool type --delay 30 "$1"
}

# Distinct colours in a design rectangle of the window as the screen shows it.
colours() { # left top width height
  local l t r b
  l=$(sx "$1") t=$(sy "$2") r=$(sx $(($1 + $3))) b=$(sy $(($2 + $4)))
  import -display "$screen_display" -window root -crop "$((r - l))x$((b - t))+$l+$t" -format '%k' info: 2>/dev/null
}

drawn() { (($(colours "$@") > 4)); }
blank() { (($(colours "$@") <= 2)); }

# A screenshot of the window (the boxes lie within it) as NN-name.png.
shot() { # name
  shot_number=$((shot_number + 1))
  last_shot=$out/$scenario/$(printf '%02d' "$shot_number")-$1.png
  import -display "$screen_display" -window root -crop "${ww}x${wh}+$ox+$oy" +repage "$last_shot" 2>/dev/null
}

# The window as a player first meets it: caption, size, place, something drawn.
check_window() {
  same "window title" "$main_title" "$(xdotool getwindowname "$main_win")"
  # Laid out for the 96 dpi of Xvfb: three quarters of the design size,
  # 598.5 x 400.5 rounded to the even neighbours.
  same "window size" "598x400" "${ww}x${wh}"
  # Wine without a window manager centres a frame whose title bar it does not
  # draw; a compositor places the window by its own rule.
  [ ${#game_runner[@]} -gt 0 ] || [ -n "${E2E_DISPLAY:-}" ] || check "window centred (at $ox,$oy)" centred
  check "window not blank in $last_shot" not_blank "$last_shot"
}

centred() {
  local screen
  screen=$(xwininfo -root | sed -n 's/^ *-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  read -r sw sh <<<"$screen"
  (((sw - ww) / 2 - ox <= 1 && ox - (sw - ww) / 2 <= 1 && (sh - wh) / 2 - oy <= 1 && oy - (sh - wh) / 2 <= 1))
}

not_blank() { # screenshot
  (($(convert "$1" -format '%k' info:) > 30))
}

# --- boxes ----------------------------------------------------------------

# The game's open box, if any: every visible window of the game but the main one.
open_box() {
  box=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -vx "$main_win" | head -n1)
  [ -n "$box" ]
}

no_box() { ! open_box; }

# Waits for a box whose title begins with the given text, checks the title
# exactly, takes a screenshot and answers with the given keys.
answer_box() { # title, screenshot name, keys...
  local title=$1 name=$2
  shift 2
  wait_until "the box \"$title\"" open_box
  box_title=$(xdotool getwindowname "$box")
  shot "$name"
  [[ $box_title == "$title"* ]] || die "expected the box \"$title\", got \"$box_title\""
  same "box title" "$title" "$box_title"
  press_in_box "$@"
}

# The box takes the keyboard focus when it opens; the keys go where it is.
focus_box() {
  [ "$(xdotool getwindowfocus)" = "$box" ] || xdotool windowfocus --sync "$box"
}

press_in_box() { # keys...
  focus_box
  xdotool key --delay 30 "$@"
  wait_until "the box to close" box_closed "$box"
  # A compositor hands the focus on (to the window, or the next box) in its own
  # time; keys sent before that would be lost.
  [ -z "${E2E_DISPLAY:-}" ] || wait_until "the focus back on the game" game_focused
}

game_focused() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) &&
    xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -qx "$focus"
}

box_closed() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
box_shown() { ! box_closed "$1"; }

# No box comes after a step that must not show one. Boxes open within the
# click that shows them, so a short look is enough.
expect_no_box() { # step
  sleep 0.3
  if open_box; then
    shot unexpected-box
    die "$1 showed the box \"$(xdotool getwindowname "$box")\""
  fi
}

# --- the ledger grid ------------------------------------------------------

# A click point in column col of the top visible ledger row.
grid_point() { # col
  local x i
  x=$(($(sx 32) + 1))
  for ((i = 0; i < $1; i++)); do x=$((x + grid_columns[i] + 1)); done
  echo "$((x + grid_columns[$1] / 2)) $(($(sy 312) + 1 + grid_row_pitch + 12))"
}

# Moves the grid's current cell to (row, col), which chooses that row.
grid_go() { # row, col
  local keys=(Up Up Up Up Up Up Up Up) i
  for ((i = 1; i < $1; i++)); do keys+=(Down); done
  xdotool mousemove $(grid_point "$2") click 1
  xdotool key --delay 20 "${keys[@]}"
}

# The clipboard holds a mark before each copy, and is read until the copy
# has replaced it: under Wine another process serves the game's clipboard,
# so a read straight after the keys may find it empty or stale.
copy_cell() {
  local mark=e2e-no-copy-yet value='' deadline=$((SECONDS + 10))
  printf '%s' "$mark" | xclip -selection clipboard -i >/dev/null 2>&1
  # xclip takes the clipboard in the background: the mark must be there first.
  until [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$mark" ]; do
    ((SECONDS < deadline)) || break
    sleep 0.05
  done
  xdotool key ctrl+c
  while ((SECONDS < deadline)); do
    value=$(timeout 5 xclip -selection clipboard -o 2>/dev/null)
    [ -n "$value" ] && [ "$value" != "$mark" ] && break
    value=''
    sleep 0.05
  done
  echo "$value"
}

# Reads column col of rows first to last into the named array, indexed by row.
read_column() { # array name, col, first row, last row
  local -n column=$1
  local r
  column=()
  grid_go "$3" "$2"
  for ((r = $3; r <= $4; r++)); do
    column[r]=$(copy_cell)
    [[ ${column[r]} =~ ^-?[0-9]+$ ]] || die "the ledger grid shows '${column[r]}' in row $r, column $2"
    xdotool key Down
  done
  echo "e2e: $1[$3..$4] = ${column[*]}"
}

# The quantities of rows 1 to 6 into q; with "prices", this year's prices of
# rows 2 to 6 into p too.
read_ledger() { # [prices]
  read_column q 1 1 6
  if [ "${1:-}" = prices ]; then read_column p 2 2 6; fi
}

# --- the steps of a reign -------------------------------------------------

start_reign() { # years
  check "no trading screen before the reign" no_trading
  click $at_edit1
  type_text "$1"
  click $at_button13
  wait_trading
}

trading_shown() { drawn $region_trading && drawn $region_buy; }
no_trading() { ! trading_shown; }

wait_trading() {
  wait_until "the trading screen" trading_shown
}

# Chooses the row, types the quantity and presses the button.
trade() { # row, quantity, buy|sell
  grid_go "$1" 1
  click $at_edit1
  type_text "$2"
  if [ "$3" = buy ]; then click $at_buy; else click $at_sell; fi
}

end_trading() { # screenshot name
  click $at_end_trading
  wait_until "the year report" report_shown
  shot "$1"
}

report_shown() { blank $region_buy && drawn $region_report; }

# Answers every box of the year's fortune event until "ДАЛЬШЕ" shows; keeps
# the titles of the boxes in event_boxes.
play_event() { # year
  local title deadline=$((SECONDS + e2e_timeout))
  event_boxes=()
  click $at_report_ok
  until no_box && drawn $region_next; do
    ((SECONDS < deadline)) || die "the event of $1 did not end"
    if ! open_box; then
      sleep 0.1
      continue
    fi
    box_title=$(xdotool getwindowname "$box")
    title=${box_title%% — *} # a suffix the platform may add is reported, not followed
    event_boxes+=("$title")
    shot "$1-event-${#event_boxes[@]}"
    same "box title" "$title" "$box_title"
    focus_box
    case $title in
      Confirm | Warning) ;;
      РЕКРУТЫ) type_text 2 ;;
      "Вложение денег") type_text 100 ;;
      *) die "the event of $1 showed the box \"$title\"" ;;
    esac
    press_in_box Return
  done
  shot "$1-event-end"
  echo "e2e: event of $1: ${event_boxes[*]}"
}

next_year() {
  click $at_next
}

# --- the end of a reign ---------------------------------------------------

# The final screen's score, from the ledger, into score.
read_score() {
  read_ledger
  score=$((q[1] + 10 * q[2] + 4 * q[3] + 2 * q[4] + 10 * q[5] + 10 * q[6]))
  echo "e2e: score $score"
}

has_lines() { # file, count
  [ -f "$1" ] && (($(tr -cd '\n' <"$1" | wc -c) >= $2))
}

# The results file holds exactly these lines, in Windows-1251, each ended by CR LF.
check_results() { # file, lines...
  local file=$1 expected
  shift
  wait_until "line $# of $file" has_lines "$file" $#
  expected=$(printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251 | od -An -c)
  same "$file" "$expected" "$(od -An -c "$file")"
  echo "e2e: rez.txt: $(iconv -f CP1251 -t UTF-8 "$file" | tr -d '\r' | paste -sd '|')"
}
