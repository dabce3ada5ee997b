#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window of one size and a box under Wine with an X window manager, as a
# player would try to make them grow: the window manager is told a fixed size
# and offers neither resizing nor maximising; a drag of the frame's corner, a
# drag with Alt and the right button (openbox's own resize) and a double click
# on the title bar leave the size as it was. Called by tools/windows-test.sh
# on its screen with openbox.
#
# usage: frames.sh FOLDER   the portable folder, whose game is started there
# WINEPREFIX and DISPLAY come from the caller.
set -uo pipefail
folder=$1
wine=/usr/lib/wine/wine64
failed=0
check() { # description, command...
  local what=$1
  shift
  if "$@"; then echo "frames: ok: $what"; else echo "frames: FAIL: $what"; failed=1; fi
}
shown_windows() { xdotool search --onlyvisible --class tavelira.exe 2>/dev/null; }
size_of() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/ *Geometry: //p'; }
fixed_hints() { # window: the window manager told a minimum and a maximum size, both its own
  local hints size
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  size=$(size_of "$1" | sed 's/x/ by /')
  grep -q "minimum size: $size$" <<<"$hints" && grep -q "maximum size: $size$" <<<"$hints"
}
offers_no_growing() { # window: openbox's allowed actions
  ! xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q -e _NET_WM_ACTION_RESIZE -e _NET_WM_ACTION_MAXIMIZE
}
# Each way a player would make it grow, the size checked after each.
keeps_its_size() { # window, name
  local win=$1 size x y w h right top bottom
  size=$(size_of "$win")
  eval "$(xdotool getwindowgeometry --shell "$win")"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  read -r _ right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xdotool mousemove $((x + w + right - 1)) $((y + h + bottom - 1)) mousedown 1 \
    mousemove_relative --sync 150 120 mouseup 1
  sleep 0.5
  [ "$(size_of "$win")" = "$size" ] || { echo "frames: $2 grew to $(size_of "$win") by its corner"; return 1; }
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) keydown alt mousedown 3 \
    mousemove_relative --sync 150 120 mouseup 3 keyup alt
  sleep 0.5
  [ "$(size_of "$win")" = "$size" ] || { echo "frames: $2 grew to $(size_of "$win") by Alt and a drag"; return 1; }
  xdotool mousemove $((x + w / 2)) $((y - top / 2)) click --repeat 2 --delay 80 1
  sleep 0.5
  [ "$(size_of "$win")" = "$size" ] || { echo "frames: $2 grew to $(size_of "$win") by a double click"; return 1; }
}

(cd "$folder" && exec $wine ./tavelira.exe) >/dev/null 2>&1 &
disown # ended by the Wine server's end below, without a word of the shell's
timeout 60 bash -c 'until xdotool search --onlyvisible --class tavelira.exe >/dev/null 2>&1; do sleep 0.3; done'
sleep 1
window=$(shown_windows | head -n1)
check "the window is up" test -n "$window"
check "the window's size is fixed for the window manager" fixed_hints "$window"
check "the window manager offers the window no resizing and no maximising" offers_no_growing "$window"
check "the window keeps its size" keeps_its_size "$window" "the window"
# "Выход" on the start screen asks first: the box.
xdotool windowactivate --sync "$window" key --delay 60 Tab space
box=
for _ in $(seq 100); do
  box=$(shown_windows | grep -v -x "$window" | head -n1)
  [ -n "$box" ] && break
  sleep 0.2
done
check "the box is up" test -n "$box"
sleep 0.5
check "the box's size is fixed for the window manager" fixed_hints "$box"
check "the window manager offers the box no resizing and no maximising" offers_no_growing "$box"
check "the box keeps its size" keeps_its_size "$box" "the box"
/usr/lib/wine/wineserver64 -k 2>/dev/null
exit "$failed"
