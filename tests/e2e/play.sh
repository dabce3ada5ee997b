#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole reign of the real game, played under Xvfb by keyboard and mouse:
# three years of trading with refusals, every report and fortune event, the
# final screen and two names recorded in the hall of fame.
#
#   bash tests/e2e/play.sh path/to/tavelira [screenshot folder]
#
# Screenshots go to the folder given, else $E2E_OUT, else e2e-out/ in the
# build folder. The clock is frozen from outside, so every run draws the same.
# shellcheck source=driver.sh disable=SC2086,SC2154
source "$(dirname "${BASH_SOURCE[0]}")/driver.sh"

# What the generator seeded with 10:00:07.000 draws: money, gold, land, food,
# peasants, soldiers.
endowment_at_10_00_07="4740 2 4 183 4 3"

reign() {
  # The Windows test plays in the folder the installer or the zip made,
  # which holds the media already (the installer's as read-only links).
  local run=${E2E_RUN_FOLDER:-$work/reign}
  [ -n "${E2E_RUN_FOLDER:-}" ] || make_run_folder "$run"
  game_start "$run" "2026-01-01 10:00:07"
  shot start
  check_window

  start_reign 3
  shot 1200-trading
  check "trading screen not blank" not_blank "$last_shot"
  read_ledger prices
  same "endowment under the frozen clock" "$endowment_at_10_00_07" "${q[*]}"
  local money=${q[1]} gold=${q[2]} food=${q[4]} gold_price=${p[2]} food_price=${p[4]}

  trade 1 5 buy
  answer_box Warning 1200-money-row-refused Return
  trade 2 $((gold + 1)) sell
  answer_box Warning 1200-sale-refused Return
  trade 2 1 buy
  expect_no_box "buying 1 gold"
  trade 4 1 sell
  expect_no_box "selling 1 food"
  # A letter is refused and empties the field, so 150 is what gets invested.
  grid_go 7 1
  click $at_edit1
  type_text 15x
  answer_box Warning 1200-letter-refused Return
  click $at_edit1
  type_text 150
  click $at_buy
  expect_no_box "investing 150"
  shot 1200-after-trades
  read_column investment 1 7 7
  same "social investment" 150 "${investment[7]}"
  read_ledger
  same "money, gold, food after the trades" \
    "$((money - gold_price + food_price - 150)) $((gold + 1)) $((food - 1))" "${q[1]} ${q[2]} ${q[4]}"

  end_trading 1200-report
  play_event 1200
  same "boxes of the fortune event of 1200" "Confirm" "${event_boxes[*]}"

  set_clock "2026-01-01 10:00:01"
  next_year
  wait_trading
  shot 1201-trading
  read_ledger prices
  money=${q[1]}
  local land=${q[3]}
  trade 3 1 buy
  expect_no_box "buying 1 land"
  read_ledger
  same "money, land after buying land" "$((money - p[3])) $((land + 1))" "${q[1]} ${q[3]}"
  end_trading 1201-report
  play_event 1201
  same "boxes of the fortune event of 1201" "Confirm РЕКРУТЫ" "${event_boxes[*]}"

  set_clock "2026-01-01 10:00:00"
  next_year
  wait_trading
  shot 1202-trading
  read_ledger prices
  money=${q[1]} gold=${q[2]}
  trade 2 1 sell
  expect_no_box "selling 1 gold"
  read_ledger
  same "money, gold after selling gold" "$((money + p[2])) $((gold - 1))" "${q[1]} ${q[2]}"
  end_trading 1202-report
  play_event 1202
  same "boxes of the fortune event of 1202" "Вложение денег" "${event_boxes[*]}"

  next_year
  wait_until "the final screen" drawn $region_hall_button
  shot final
  check "final screen not blank" not_blank "$last_shot"
  local score
  read_score

  click $at_hall
  wait_until "the name field" drawn $region_edit2
  shot name-entry
  type_text Tester
  click $at_button2
  wait_until "the hall list" drawn $region_hall_list
  check_results "$run/rez.txt" "Tester - $score очков за 3 лет"
  shot hall-1

  click $at_edit2
  xdotool key ctrl+a BackSpace
  type_text "Ярослав Мудрый"
  click $at_button2
  check_results "$run/rez.txt" "Tester - $score очков за 3 лет" "Ярослав Мудрый - $score очков за 3 лет"
  shot hall-2
  cp "$run/rez.txt" "$out/$scenario/"

  click $at_exit
  wait_until "the game to end on \"Выход\"" game_ended
  wait "$game_pid"
  same "exit status" 0 $?
}

e2e_setup "$1" "${2:-}" play
run_scenario reign reign
e2e_summary
