#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game's window under Xvfb: at every desktop resolution (none set,
# that is 96 dpi, and Xft.dpi 120, 144 and 192) it has the size its layout
# gives in screen pixels, exactly; and a double click does what one click
# does where the first click brings up another button under the mouse.
#
#   bash tests/e2e/play-window.sh path/to/tavelira [screenshot folder]
# shellcheck source=driver.sh disable=SC2086,SC2154
source "$(dirname "${BASH_SOURCE[0]}")/driver.sh"

# The desktop's resolution, as a desktop with scaling sets it for its programs.
set_desktop_dpi() { # dpi, or "" for none
  if [ -n "$1" ]; then
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1
"
  else
    xprop -root -remove RESOURCE_MANAGER
  fi
}

scaled_screen() { # dpi, window size in screen pixels
  local run=$work/scaled-${1:-96}
  make_run_folder "$run"
  set_desktop_dpi "$1"
  game_start "$run" "2026-01-01 10:00:07"
  shot start
  same "window size at ${1:-96} dpi" "$2" "${ww}x${wh}"
  same "window title" "$main_title" "$(xdotool getwindowname "$main_win")"
  # Wider than the screen at 192 dpi, so neither centred nor played there.
  ((ww <= 1280)) || return 0
  check "window centred (at $ox,$oy)" centred
  check "window not blank in $last_shot" not_blank "$last_shot"
  start_reign 1
  shot trading
  check "trading screen not blank" not_blank "$last_shot"
}

double_click() { # design x, y
  xdotool mousemove "$(sx "$1")" "$(sy "$2")" click --repeat 2 --delay 80 1
}

# The left part of "ДАЛЬШЕ", where "Закончить торг" comes up next year.
at_next_left="660 284"

double_clicks() {
  local run=$work/clicks
  make_run_folder "$run"
  set_desktop_dpi ""
  game_start "$run" "2026-01-01 10:00:07"
  start_reign 2
  shot 1200-trading

  # The report's "OK" comes up where "Закончить торг" was: the report stays.
  double_click $at_end_trading
  wait_until "the year report" report_shown
  expect_no_box "a double click on \"Закончить торг\""
  shot 1200-report
  play_event 1200

  # "Закончить торг" comes up under the left part of "ДАЛЬШЕ": trading stays.
  double_click $at_next_left
  wait_trading
  expect_no_box "a double click on \"ДАЛЬШЕ\""
  check "still trading after a double click on \"ДАЛЬШЕ\"" blank $region_report
  shot 1201-trading

  # Two quick clicks at two places are two clicks: "Закончить торг", then
  # the report's "OK", whose fortune event opens its first box.
  xdotool mousemove "$(sx 620)" "$(sy 284)" click 1 mousemove "$(sx 650)" "$(sy 284)" click 1
  wait_until "the fortune event of 1201" open_box
  shot 1201-event
}

e2e_setup "$1" "${2:-}" play-window
run_scenario scaled-96dpi scaled_screen "" 598x400
run_scenario scaled-120dpi scaled_screen 120 798x534
run_scenario scaled-144dpi scaled_screen 144 998x668
run_scenario scaled-192dpi scaled_screen 192 1297x868
run_scenario double-clicks double_clicks
e2e_summary
