#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game under Xvfb when its media let it down: a run folder with no
# media at all, and each cue file missing or replaced by garbage in turn, met
# at the step that plays it. Every time the error box comes, titled
# "Тавелира", and the game goes on with the ledger as far as the step got.
# Then the game under a file size limit that the next record crosses, and
# ended by a signal.
#
#   bash tests/e2e/play-faults.sh path/to/tavelira [screenshot folder]
# shellcheck source=driver.sh disable=SC2086,SC2154
source "$(dirname "${BASH_SOURCE[0]}")/driver.sh"

# The cue file, the step that plays it, the second of the clock that brings
# the step's fortune event (00 the investment offer, 01 the war, 02 the
# daughter, 03 the inheritance, 07 the wife).
cue_cases=(
  "Audio/del1.wav opening 07"
  "Delo/d.avi opening 07"
  "Audio/nedur.wav key_filter 07"
  "Audio/netden.wav purchase 07"
  "Audio/voev1.wav event 01"
  "Voev/v.avi event 01"
  "Gena/g.avi event 07"
  "Audio/gena1.wav event 07"
  "Doch/d.avi event 02"
  "Audio/doch1.wav event 02"
  "Bandit/b.avi event 00"
  "Audio/ban1.wav event 00"
  "Audio/voev2.wav event 03"
)

empty_folder() {
  mkdir -p "$work/empty"
  game_start "$work/empty" "2026-01-01 10:00:07"
  shot start
  check_window
  click $at_edit1
  type_text 1
  click $at_button13
  answer_box Тавелира error Return
  opening_failed
}

# The opening stopped at its cue: the endowment stands without trading
# controls, and the window still answers.
opening_failed() {
  expect_no_box "the failed opening"
  check "the game still runs" game_alive
  check "no trading controls after the failed opening" blank $region_buy
  read_ledger
  shot after-error
}

cue_fault() { # file, step, clock second, missing|garbage
  local run=$work/$scenario
  make_run_folder "$run"
  if [ "$4" = missing ]; then
    rm "$run/$1"
  else
    printf 'not a cue file %.0s' {1..64} >"$run/$1"
  fi
  game_start "$run" "2026-01-01 10:00:$3"
  "fault_at_$2"
  check "the game still runs" game_alive
}

fault_at_opening() {
  click $at_edit1
  type_text 1
  click $at_button13
  answer_box Тавелира error Return
  opening_failed
}

# The refused character is kept out and the field keeps what came before, so
# the next purchase buys that one unit.
fault_at_key_filter() {
  start_reign 1
  read_ledger prices
  local money=${q[1]} gold=${q[2]} gold_price=${p[2]}
  grid_go 2 1
  click $at_edit1
  type_text 1x
  answer_box Тавелира error Return
  expect_no_box "the failed key filter"
  click $at_buy
  expect_no_box "buying the unit left in the field"
  read_ledger
  same "money, gold after the unit bought" "$((money - gold_price)) $((gold + 1))" "${q[1]} ${q[2]}"
}

fault_at_purchase() {
  start_reign 1
  read_ledger
  local money=${q[1]} gold=${q[2]}
  trade 2 99999 buy
  answer_box Тавелира error Return
  expect_no_box "the failed refusal"
  read_ledger
  same "money, gold after the refused purchase" "$money $gold" "${q[1]} ${q[2]}"
}

# The event stops at its cue before it changes anything: the treasury is what
# the settlement left, and "ДАЛЬШЕ" does not come.
fault_at_event() {
  start_reign 1
  read_ledger
  local money=${q[1]} soldiers=${q[6]}
  end_trading report
  click $at_report_ok
  answer_box Тавелира error Return
  expect_no_box "the failed event"
  check "no \"ДАЛЬШЕ\" after the failed event" blank $region_next
  click $at_balance
  read_ledger
  same "money after the pay and the failed event" "$((money - 100 * soldiers))" "${q[1]}"
  shot balance
}

# Once a sound has opened the audio device, an ordinary kill still ends the game.
ends_on_sigterm() {
  make_run_folder "$work/sigterm"
  game_start "$work/sigterm" "2026-01-01 10:00:07"
  start_reign 3
  kill -TERM "$game_pid"
  wait_until "the game ends on SIGTERM" game_ended
}

# A file size limit (a shell's ulimit -f, a service's LimitFSIZE) that the
# record crosses: the kernel writes up to the limit and refuses the rest. The
# game tells of it in its box and takes the part written back, rather than
# being ended by the signal half way and leaving the line without its end.
record_past_file_size_limit() {
  local run=$work/file-size-limit line
  make_run_folder "$run"
  for line in {10..49}; do printf 'Earlier reign, line %s.\r\n' "$line"; done >"$run/rez.txt"
  cp "$run/rez.txt" "$work/rez-before.txt"
  same "rez.txt before the record" 1000 "$(stat -c %s "$run/rez.txt")"
  game_runner=(prlimit --fsize=1024 "${game_runner[@]}")
  game_start "$run" "2026-01-01 10:00:07"
  start_reign 1
  end_trading report
  play_event 1200
  next_year
  wait_until "the final screen" drawn $region_hall_button
  click $at_hall
  wait_until "the name field" drawn $region_edit2
  type_text Player
  click $at_button2
  answer_box Тавелира error Return
  check "the game still runs" game_alive
  check "no hall list after the refused record" blank $region_hall_list
  same "rez.txt after the refused record" "$(od -An -c "$work/rez-before.txt")" "$(od -An -c "$run/rez.txt")"
  shot refused
}

e2e_setup "$1" "${2:-}" faults
run_scenario empty-folder empty_folder
run_scenario sigterm ends_on_sigterm
# Windows has no file size limit of a process.
[ -n "${E2E_RUNNER:-}" ] || run_scenario file-size-limit record_past_file_size_limit
for case in "${cue_cases[@]}"; do
  read -r file step second <<<"$case"
  for kind in missing garbage; do
    run_scenario "$kind-${file//\//-}" cue_fault "$file" "$step" "$second" "$kind"
  done
done
e2e_summary
