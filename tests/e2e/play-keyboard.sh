#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game played with the keyboard alone under Xvfb: a whole reign with
# Tab, arrows, digits, Enter, Space and Escape, its last "ДАЛЬШЕ" and the
# hall's "ОК" with Enter held down; the entry field under the Russian layout, a dead key and Alt;
# the leave question answered by its letters, with Alt under the Latin and
# the Russian keymap; and a box that a window manager is asked to minimise.
#
#   bash tests/e2e/play-keyboard.sh path/to/tavelira [screenshot folder]
# shellcheck source=driver.sh disable=SC2086,SC2154
source "$(dirname "${BASH_SOURCE[0]}")/driver.sh"

keys() { xdotool key --delay 40 "$@"; }

# The text of the focused entry field, copied with keys that type nothing.
field_text() {
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  keys End shift+Home ctrl+Insert
  timeout 5 xclip -selection clipboard -o 2>/dev/null
}

# The next box, answered with keys; its title into box_title.
answer_next_box() { # screenshot name, keys...
  local name=$1
  shift
  wait_until "a box" open_box
  box_title=$(xdotool getwindowname "$box")
  shot "$name"
  press_in_box "$@"
}

warned_by() { # description, keys...
  local what=$1
  shift
  keys "$@"
  answer_next_box "$what" Escape
  same "box after $what" Warning "$box_title"
  same "field after $what" "" "$(field_text)"
}

reign_by_keys() {
  local run=$work/reign
  make_run_folder "$run"
  game_start "$run" "2026-01-01 10:00:07"
  keys 1 Tab Return
  wait_trading
  shot 1200-trading
  # The focus is on the grid: three rows down is the food, then its quantity.
  keys Down Down Down Tab 2 Tab Tab space
  expect_no_box "buying 2 food"
  shot 1200-after-trade
  read_ledger prices
  same "money, food after buying 2 food" "$((4740 - 2 * p[4])) $((183 + 2))" "${q[1]} ${q[4]}"
  # Reading the ledger leaves the focus in the grid.
  keys Tab x
  answer_next_box letter-refused Escape
  same "box after a letter" Warning "$box_title"
  keys Tab Return
  wait_until "the year report" report_shown
  shot 1200-report
  keys Tab Return
  local deadline=$((SECONDS + e2e_timeout))
  until no_box && drawn $region_next; do
    ((SECONDS < deadline)) || die "the event of 1200 did not end"
    if open_box; then
      answer_next_box "1200-event-$(xdotool getwindowname "$box")" Return
    else
      sleep 0.1
    fi
  done
  # The last "ДАЛЬШЕ" with Enter held down: its repeats press nothing the
  # first press brought up, "Выход" least of all.
  keys Tab
  xdotool keydown Return
  sleep 1.5
  xdotool keyup Return
  wait_until "the final screen" drawn $region_hall_button
  check "the game goes on after Enter held on \"ДАЛЬШЕ\"" game_alive
  check "no name field after Enter held" blank $region_edit2
  shot final
  # The focus is on "Аллея героев": the name entry is one Enter away.
  keys Return
  wait_until "the name field" drawn $region_edit2
  read_ledger
  local score=$((q[1] + 10 * q[2] + 4 * q[3] + 2 * q[4] + 10 * q[5] + 10 * q[6]))
  # Reading the ledger leaves the focus in the grid; past "Выход" and
  # "Аллея героев" to the name. Enter held on "ОК" records the reign once.
  keys Tab Tab Tab K o r o l Tab
  xdotool keydown Return
  sleep 1.5
  xdotool keyup Return
  wait_until "the hall list" drawn $region_hall_list
  shot hall
  wait_until "the result line" test -s "$run/rez.txt"
  same "rez.txt" "Korol - $score очков за 1 лет" "$(iconv -f CP1251 -t UTF-8 "$run/rez.txt" | tr -d '\r')"
  keys shift+Tab shift+Tab shift+Tab Return
  wait_until "the game to end on \"Выход\"" game_ended
}

layouts() {
  local run=$work/layouts
  make_run_folder "$run"
  game_start "$run" "2026-01-01 10:00:07"
  setxkbmap -layout ru
  keys 1 2
  same "digits under the Russian layout" 12 "$(field_text)"
  warned_by ru-ctrl-v ctrl+Cyrillic_em
  keys 1 2
  warned_by ru-ctrl-z ctrl+Cyrillic_ya
  keys 1
  warned_by ru-ctrl-bracket ctrl+Cyrillic_ha
  setxkbmap -layout us -variant intl
  keys 1
  warned_by dead-acute-e dead_acute e
  setxkbmap -layout us
  keys 1
  warned_by ctrl-backslash ctrl+backslash
  keys 1 2 alt+5 alt+a
  expect_no_box "Alt+5 and Alt+A"
  same "field after Alt+5" 12 "$(field_text)"
  setxkbmap -layout us,ru
}

leave_question() { # the key that says yes
  local run=$work/leave
  make_run_folder "$run"
  game_start "$run" "2026-01-01 10:00:07"
  keys Tab space
  answer_next_box question-n n
  same "box" Confirm "$box_title"
  check "the game goes on after n" game_alive
  keys Tab space
  answer_next_box question-alt-n alt+n
  check "the game goes on after Alt+N" game_alive
  keys Tab space
  wait_until "the question" open_box
  focus_box
  keys "$1"
  wait_until "the game to end on $1" game_ended
}

# Under a Russian keymap alone, Alt with the letter on the key of N or Y
# answers as Alt+N or Alt+Y would.
leave_question_russian() {
  local run=$work/leave-ru
  make_run_folder "$run"
  game_start "$run" "2026-01-01 10:00:07"
  setxkbmap -layout ru
  keys Tab space
  answer_next_box question-alt-te alt+Cyrillic_te
  check "the game goes on after Alt+Т" game_alive
  keys Tab space
  wait_until "the question" open_box
  focus_box
  keys alt+Cyrillic_en
  wait_until "the game to end on Alt+Н" game_ended
  setxkbmap -layout us,ru
}

# A window manager has taken the screen: it names its check window on the root.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Openbox lets a dialog be minimised; minimising the box must take the window
# it blocks along, and restoring that window brings the box back.
minimised_box() {
  command -v openbox >/dev/null || { echo "e2e: openbox is missing: scenario left out"; return 0; }
  openbox --sm-disable >"$out/$scenario/openbox.log" 2>&1 &
  wm_pid=$!
  trap 'kill $wm_pid 2>/dev/null; game_stop' EXIT
  wait_until "openbox" wm_running
  local run=$work/minimised
  make_run_folder "$run"
  game_start "$run" "2026-01-01 10:00:07"
  keys Tab space
  wait_until "the leave question" open_box
  local owner
  owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
  same "the box belongs to" "$main_win" "$((owner))"
  xdotool windowminimize "$box"
  sleep 0.5
  if xwininfo -id "$main_win" | grep -q IsViewable && box_closed "$box"; then
    fail "the box was minimised alone, the window stays blocked"
  fi
  xdotool windowactivate "$main_win" 2>/dev/null
  wait_until "the box back" box_shown "$box"
  press_in_box n
  check "the game goes on" game_alive
}

e2e_setup "$1" "${2:-}" play-keyboard
run_scenario reign-by-keys reign_by_keys
run_scenario layouts layouts
run_scenario leave-by-y leave_question y
run_scenario leave-by-alt-y leave_question alt+y
run_scenario leave-by-russian-alt leave_question_russian
run_scenario minimised-box minimised_box
e2e_summary
