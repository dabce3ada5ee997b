#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a Wayland desktop: weston nested in an Xvfb of its own, with
# XWayland, the game started as such a desktop starts it (WAYLAND_DISPLAY,
# XDG_SESSION_TYPE=wayland and XWayland's DISPLAY, no QT_QPA_PLATFORM). It must
# choose XWayland itself; tests/wayland/frames.sh then checks the title bars
# weston's window manager draws and the boxes, and tests/e2e/play.sh plays a
# whole reign there, its rez.txt compared byte for byte with the reign's.
#
#   bash tests/wayland/weston.sh path/to/tavelira [screenshot folder]
#
# Skipped (77) without weston or XWayland (tools/install-deps.sh --tests).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
game=$(readlink -f "$1")
out=${2:-$(dirname "$(dirname "$game")")/e2e-out}/wayland
for tool in weston Xwayland Xvfb; do
  command -v "$tool" >/dev/null || { echo "wayland: skipped: $tool is missing (tools/install-deps.sh --tests)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' weston_pid=''
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
rm -rf "$out"
mkdir -p "$out"

wait_for() { # description, command...: at most 20 s
  local what=$1 deadline=$((SECONDS + 20))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || { echo "wayland: FAIL: timed out waiting for $what"; cat "$out/weston.log"; exit 1; }
    sleep 0.1
  done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "Xvfb" grep -q '^[0-9]' "$work/display"
screen=:$(head -n1 "$work/display")
DISPLAY=$screen setxkbmap -layout us,ru

# A desktop that stays unlocked and bare, with the keyboard the e2e driver types on.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
locking=false
panel-position=none
background-color=0xff002244

[keyboard]
keymap_layout=us,ru
INI
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The output lies at the origin of the Xvfb screen, one to one, and XWayland's
# coordinates are weston's: the driver reads the screen there.
DISPLAY=$screen weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --xwayland \
  --socket=wayland-test --width=1024 --height=768 --log="$out/weston.log" >"$out/weston.out" 2>&1 &
weston_pid=$!
listening() { grep -q 'xserver listening on display' "$out/weston.log" 2>/dev/null; }
wait_for "weston's XWayland" listening
xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$out/weston.log" | head -n1)
echo "wayland: weston on $screen, its XWayland on $xwayland"

export WAYLAND_DISPLAY=wayland-test XDG_SESSION_TYPE=wayland
export E2E_DISPLAY=$xwayland E2E_SCREEN_DISPLAY=$screen E2E_QT_PLATFORM=''
bash "$here/frames.sh" "$game" "$out"
status=$?
((status != 77)) || exit 77 # the driver's own tools are missing
if bash "$here/../e2e/play.sh" "$game" "$out"; then
  cmp "$here/../e2e/reign-rez.txt" "$out/play/reign/rez.txt" || { echo "wayland: FAIL: rez.txt differs from the reign's"; status=1; }
else
  status=1
fi
exit $status
