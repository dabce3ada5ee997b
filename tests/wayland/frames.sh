#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's frames on a Wayland desktop, played by tests/wayland/weston.sh on
# weston's XWayland (E2E_DISPLAY) with weston's output on E2E_SCREEN_DISPLAY:
# the game is an X client there, so weston's window manager draws its title
# bars; the window of one size offers no maximize, a box offers neither
# minimize nor maximize, and a click on the window a box blocks leaves the box
# in front with the focus, where the keys then go.
#
#   bash tests/wayland/frames.sh path/to/tavelira [screenshot folder]
# shellcheck source=../e2e/driver.sh disable=SC2086,SC2154
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/driver.sh"

# _MOTIF_WM_HINTS bits (flags, functions, decorations) an X window manager
# reads to choose the buttons it draws.
mwm_minimize_function=0x08
mwm_maximize_function=0x10
mwm_minimize_decoration=0x20
mwm_maximize_decoration=0x40

# A click from outside, through weston's own input: the pointer enters
# weston's output window from off it first, or weston never hears of it.
click_through_compositor() { # screen x, y
  DISPLAY=$screen_display xdotool mousemove 1279 1023 sleep 0.1 mousemove "$1" "$2" sleep 0.1 click 1
}

motif_hints() { # window: "functions decorations"
  xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *0x[0-9a-f]*, *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\).*/\1 \2/p'
}

offers() { # window, function bit, decoration bit
  local functions decorations
  read -r functions decorations <<<"$(motif_hints "$1")"
  [ -n "$decorations" ] || return 0 # no hints: the window manager offers everything
  (((functions & $2) || (decorations & $3)))
}

offers_none() { ! offers "$@"; }

size_hint() { # window, "minimum" or "maximum"
  xprop -id "$1" WM_NORMAL_HINTS | sed -n "s/.*program specified $2 size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p"
}

# The screen shows the whole box, and the window manager stacks its frame
# above the window's (xwininfo lists the top-most first). Weston places a box
# where it likes, over the window or beside it.
box_in_front() {
  local box_frame main_frame top
  box_frame=$(frame_of "$box") main_frame=$(frame_of "$main_win")
  [ -n "$box_frame" ] && [ -n "$main_frame" ] || return 1
  top=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | grep -m1 -x "$box_frame\|$main_frame")
  [ "$top" = "$box_frame" ] && on_screen "$box" $(window_geometry "$box")
}

frame_of() { # window: the frame the window manager put it in
  xwininfo -children -id "$1" | sed -n 's/^ *Parent window id: *\(0x[0-9a-f]*\).*/\1/p' | grep -vx "$root_window"
}

box_has_focus() {
  [ "$(xdotool getwindowfocus)" = "$box" ] &&
    [ "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')" = "$(printf '0x%x' "$box")" ]
}

frames() {
  root_window=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  make_run_folder "$work/frames"
  game_start "$work/frames" "2026-01-01 10:00:07"
  shot start
  check_window
  same "window manager of $DISPLAY" "Weston WM" \
    "$(xdotool getwindowname "$(xprop -root _NET_SUPPORTING_WM_CHECK | sed 's/.*# //')")"

  same "minimum size" "${ww}x${wh}" "$(size_hint "$main_win" minimum)"
  same "maximum size" "${ww}x${wh}" "$(size_hint "$main_win" maximum)"
  check "the window offers maximize" offers_none "$main_win" $mwm_maximize_function $mwm_maximize_decoration
  check "the window offers no minimize" offers "$main_win" $mwm_minimize_function $mwm_minimize_decoration
  # Where weston would draw the maximize button, left of the close button.
  click_through_compositor $((ox + ww - 45)) $((oy - 14))
  sleep 1 # a maximize comes within the click
  shot after-maximize-button
  local geometry
  geometry=$(window_geometry "$main_win")
  same "window size after a click on the maximize place" "$ww $wh" "${geometry#* * }"
  check "game alive after a click on the maximize place" game_alive

  start_reign 3
  trade 1 5 buy
  wait_until "the box \"Warning\"" open_box
  shot warning
  same "box title" Warning "$(xdotool getwindowname "$box")"
  same "the box's window" "$main_win" "$(xprop -id "$box" WM_TRANSIENT_FOR | sed 's/.*# //' | xargs printf '%d')"
  check "the box offers minimize" offers_none "$box" $mwm_minimize_function $mwm_minimize_decoration
  check "the box offers maximize" offers_none "$box" $mwm_maximize_function $mwm_maximize_decoration
  wait_until "the box in front with the focus" eval 'box_in_front && box_has_focus'

  # A click on the blocked window, on a corner of it the box leaves free.
  local bx by bw bh x y
  read -r bx by bw bh <<<"$(window_geometry "$box")"
  for x in "$(sx 40)" "$(sx 758)"; do
    for y in "$(sy 40)" "$(sy 494)"; do
      ((x < bx || x >= bx + bw || y < by || y >= by + bh)) && break 2
    done
  done
  click_through_compositor "$x" "$y"
  sleep 1 # the window manager restacks within the click
  shot click-on-window
  check "the box in front after a click on the window" box_in_front
  check "the box keeps the focus after a click on the window" box_has_focus
  press_in_box Return
  # The clicks from outside reach the game: this one ends the trading.
  click_through_compositor "$(sx ${at_end_trading% *})" "$(sy ${at_end_trading#* })"
  wait_until "the year report after a click through weston" report_shown
  shot report
}

e2e_setup "$1" "${2:-}" wayland-frames
run_scenario frames frames
e2e_summary
