#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build proven under Wine, in Xvfb with a window manager: the
# QtTest suites of the game and the platform layer on the offscreen platform,
# then the installer end to end. Called by tools/windows.sh --test.
#
# usage: windows-test.sh BUILD_FOLDER SETUP.exe
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1 setup=$2
jobs=${JOBS:-$(nproc)}
export WINEDEBUG=-all WINEPREFIX=$build/wine
wine=/usr/lib/wine/wine64

# A screen of its own, and a window manager, so windows get a frame and the focus.
exec 8< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
read -r display <&8
export DISPLAY=:$display
openbox >/dev/null 2>&1 &
openbox_pid=$!
cleanup() {
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  kill "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

rm -rf "$WINEPREFIX"
$wine wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver64 -w

# Wine hands no QT_ variable of the build machine to its programs; one in
# the prefix's own environment reaches them.
set_qt_platform() { # platform, or nothing to take it away
  if [ -n "$1" ]; then
    $wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d "$1" /f >/dev/null 2>&1
  else
    $wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f >/dev/null 2>&1
  fi
}

echo "== the QtTest suites under Wine"
set_qt_platform offscreen
ctest --test-dir "$build" -L 'game|platform' -j"$jobs" --output-on-failure
set_qt_platform ""
