#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build proven under Wine, in Xvfb with a window manager: the
# QtTest suites of the game, the platform layer and the results file on the
# offscreen platform, run as a player without root's power over permissions,
# then the installer end to end. Called by tools/windows.sh --test.
#
# The end-to-end part: the installer run silently over an older release's
# install (the program beside rez.txt in the player's folder), then again over
# itself; each time the program read-only in its own folder, the player's
# folder holding rez.txt, kept byte for byte, and the media as hard links to
# the installed files. The game started as the Start-menu entry starts it (the
# installed program, in the player's folder) plays a whole reign by
# tests/e2e/play.sh, whose rez.txt must be the Linux reign's byte for byte
# (tests/e2e/reign-rez.txt); the same reign in the unpacked zip, whose readme
# Notepad and Windows' unpacker read as such; the window and a box tried for
# growing under openbox (tests/windows/frames.sh); every cue
# file missing or broken (tests/e2e/play-faults.sh); the uninstaller run
# silently, rez.txt alone left. Last, the program installed on another drive,
# where the player's media are copies, and uninstalled again. Then the
# installer and the uninstaller clicked through page by page
# (tests/windows/installer-pages.sh, its screenshots in BUILD/installer-pages).
# The e2e scripts start an X server of their own each; the game's windows
# there are Fusion's, as on Linux, which the scripts read.
#
# usage: windows-test.sh BUILD_FOLDER SETUP.exe PORTABLE.zip
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd) setup=$(readlink -f "$2") zip=$(readlink -f "$3")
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
other_drive=$(mktemp -d -p /dev/shm tavelira-drive.XXXXXX)
locked=
cleanup() {
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  kill "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
  rm -rf "$other_drive" "$locked"
}
trap cleanup EXIT

rm -rf "$WINEPREFIX"
$wine wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver64 -w
# Nothing in the prefix stands in for "MS Sans Serif": the game and the
# suites carry Liberation Sans in fonts/ beside the program, as on Windows.

# Wine hands no QT_ variable of the build machine to its programs; one in
# the prefix's own environment reaches them.
set_qt_environment() { # name, value, or no value to take it away
  if [ $# -eq 2 ]; then
    $wine reg add 'HKCU\Environment' /v "$1" /d "$2" /f >/dev/null 2>&1
  else
    $wine reg delete 'HKCU\Environment' /v "$1" /f >/dev/null 2>&1
  fi
}

echo "== the QtTest suites under Wine"
# They run as a player, not as root: without the power to write past a
# folder's permissions, in a Wine server of their own started so. Wine keeps
# a folder's access list apart from the file system, so the folder the
# results file's suite may not write into is made here.
locked=$(mktemp -d -p /dev/shm tavelira-locked.XXXXXX)
chmod 555 "$locked"
as_player=(setpriv '--inh-caps=-dac_override,-dac_read_search' '--bounding-set=-dac_override,-dac_read_search')
set_qt_environment QT_QPA_PLATFORM offscreen
set_qt_environment TAVELIRA_LOCKED_FOLDER "Z:${locked//\//\\}"
/usr/lib/wine/wineserver64 -w
"${as_player[@]}" ctest --test-dir "$build" -L 'game|platform|halloffame' -j"$jobs" --output-on-failure
/usr/lib/wine/wineserver64 -w
set_qt_environment QT_QPA_PLATFORM
set_qt_environment TAVELIRA_LOCKED_FOLDER

failed=0
check() { # description, command...
  local what=$1
  shift
  if "$@"; then echo "windows: ok: $what"; else echo "windows: FAIL: $what"; failed=1; fi
}
registry_value() { # name: the game's entry in "Apps & features"
  $wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavelira' /v "$1" 2>/dev/null |
    tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}
unix_path() { $wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_path() { $wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
same_file() { [ "$(stat -c %d:%i "$1")" = "$(stat -c %d:%i "$2")" ]; }
# The media the game opens by relative path, each file "Folder/name".
mapfile -t media < <(cd "$here/media" && find . -type f -printf '%P\n' | sort)
media_folders=$(cd "$here/media" && find . -mindepth 1 -maxdepth 1 -type d -printf '%P\n' | sort)
player_media_linked() { # player's folder, program's folder
  local file
  for file in "${media[@]}"; do
    # Wine makes a hard link as link() does: the installed file under a second name.
    same_file "$1/$file" "$2/$file" && [ "$(stat -c %h "$1/$file")" = 2 ] || return 1
  done
}
player_folder_holds() { # folder, names besides the media folders
  test "$(ls -A "$1" | sort)" = "$(printf '%s\n' $media_folders "${@:2}" | sort)"
}

local_data=$(unix_path 'C:\users')/$(id -un)/AppData/Local
player=$local_data/Тавелира
program=$local_data/Programs/Тавелира
game=$program/tavelira.exe

echo "== the installer, silently, over an older release's install"
# An older release kept the program in the player's folder, beside rez.txt.
mkdir -p "$player"
cp -r "$build"/stage/tavelira-*-windows-x64/. "$player/"
rm "$player/ПРОЧТИ.txt" # which came with the zip later
cp "$player/tavelira.exe" "$player/uninstall.exe"
cp "$here/tests/e2e/reign-rez.txt" "$player/rez.txt"
version=$(basename "$setup" | sed 's/^tavelira-\(.*\)-setup\.exe$/\1/')
$wine "$setup" /S
/usr/lib/wine/wineserver64 -w
menu=$(unix_path 'C:\users')/$(id -un)/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
shortcut=$menu/Тавелира.lnk
check "the Start-menu entry" test -f "$shortcut"
check "the version in Apps & features" test "$(registry_value DisplayVersion)" = "$version"
{ read -r target && read -r folder; } < <(python3 "$here/tests/windows/shortcut.py" "$shortcut")
# The shortcut's target and the registry as reg prints them may have lost the
# letters beyond the ANSI code page, each then a '?': matched as patterns.
matches() { # path, Windows path that may hold '?'
  local path=${1//\\//} pattern=${2//\\//}
  # shellcheck disable=SC2053
  [[ $path == $pattern ]]
}
check "the shortcut starts the game in the player's folder ($player)" test "$(unix_path "$folder")" = "$player"
check "the shortcut's target is the installed game ($game)" matches "$(windows_path "$game")" "$target"
check "the installed folder in Apps & features" matches "$(windows_path "$program")" "$(registry_value InstallLocation)"
check "the uninstaller in Apps & features" matches "\"$(windows_path "$program/uninstall.exe")\"" "$(registry_value UninstallString)"
check "the game is there" test -f "$game"
check "the face it carries is there" test -f "$program/fonts/LiberationSans-Regular.ttf" -a -f "$program/fonts/LiberationSans-Bold.ttf"
# Wine keeps the read-only mark as a file without write permission.
check "the program's files are read-only" test -z "$(find "$program" -type f -perm /222)"
check "the older release's program taken away from the player's folder, rez.txt kept" player_folder_holds "$player" rez.txt
check "rez.txt kept byte for byte" cmp "$player/rez.txt" "$here/tests/e2e/reign-rez.txt"
check "the player's media are hard links to the installed ones" player_media_linked "$player" "$program"

echo "== the installer again, over this install"
# A player's media file that is no longer the installed one is made so again.
rm "$player/Audio/del1.wav"
cp "$here/media/Audio/del1.wav" "$player/Audio/del1.wav"
$wine "$setup" /S
/usr/lib/wine/wineserver64 -w
check "rez.txt kept byte for byte" cmp "$player/rez.txt" "$here/tests/e2e/reign-rez.txt"
check "the player's folder holds the media and rez.txt" player_folder_holds "$player" rez.txt
check "the player's media are hard links to the installed ones again" player_media_linked "$player" "$program"
check "the program's files are read-only" test -z "$(find "$program" -type f -perm /222)"

# Each e2e script starts its own X server; Wine's desktop must follow it.
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
set_qt_environment QT_STYLE_OVERRIDE fusion
/usr/lib/wine/wineserver64 -w
e2e() { # script, arguments...
  local script=$1
  shift
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  E2E_RUNNER=$wine E2E_TIMEOUT=60 bash "$here/tests/e2e/$script.sh" "$@"
}

echo "== a reign in the player's folder, started as the shortcut starts it"
rm -f "$player/rez.txt"
export E2E_RUN_FOLDER=$player
check "the reign" e2e play "$game" "$build/e2e-out"
unset E2E_RUN_FOLDER
check "rez.txt, byte for byte the Linux reign's, in the player's folder" cmp "$player/rez.txt" "$here/tests/e2e/reign-rez.txt"
check "no rez.txt in the program's folder" test ! -e "$program/rez.txt"
# The reign's run folder was filled with the media through the links.
check "the player's media still the installed ones" player_media_linked "$player" "$program"

echo "== the portable zip, unpacked in a folder of blanks and Cyrillic letters"
portable="$build/portable/Мои игры"
rm -rf "$build/portable"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
portable=$(echo "$portable"/tavelira-*-windows-x64)
readme=$portable/ПРОЧТИ.txt
# Windows' unpacker takes a name for UTF-8 only where the zip marks it so.
check "the zip names its readme ПРОЧТИ.txt as Windows reads it" python3 -c '
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
sys.exit(not any(n.endswith("/ПРОЧТИ.txt") for n in names))' "$zip"
check "the readme is UTF-8 with its mark, every line ending in CR LF" \
  bash -c '[ "$(head -c3 "$1" | xxd -p)" = efbbbf ] && iconv -f UTF-8 -t UTF-8 "$1" >/dev/null &&
    [ "$(grep -c "" "$1")" = "$(grep -c $'"'"'\r$'"'"' "$1")" ] && [ "$(tail -c2 "$1" | xxd -p)" = 0d0a ]' - "$readme"
check "the readme says where rez.txt is kept, the licences and the source" \
  bash -c 'grep -q "rez.txt рядом с tavelira.exe" "$1" && grep -q "GNU General Public License" "$1" &&
    grep -q "SIL Open Font License" "$1" && grep -q "https://github.com/tavelira/tavelira" "$1"' - "$readme"
export E2E_RUN_FOLDER=$portable
check "a reign in the unpacked folder" e2e play "$portable/tavelira.exe" "$build/e2e-out-portable"
unset E2E_RUN_FOLDER
check "its rez.txt, byte for byte the Linux reign's, next to the program" \
  cmp "$portable/rez.txt" "$here/tests/e2e/reign-rez.txt"

echo "== the window and a box, which cannot grow"
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
check "neither the window nor a box grows under openbox" bash "$here/tests/windows/frames.sh" "$portable"

echo "== cue files missing or broken"
check "every cue fault gives its error box" e2e play-faults "$game" "$build/e2e-out"
set_qt_environment QT_STYLE_OVERRIDE

echo "== the uninstaller, silently, started by its Windows path as Apps & features starts it"
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
$wine "$(windows_path "$program/uninstall.exe")" /S
# It runs on from a copy of itself in the temporary folder.
for _ in $(seq 600); do [ -e "$game" ] || break; sleep 0.1; done
/usr/lib/wine/wineserver64 -w
check "the program's folder taken away" test ! -e "$program"
check "the Start-menu entry taken away" test ! -e "$shortcut"
check "the entry in Apps & features taken away" test -z "$(registry_value DisplayVersion)"
check "rez.txt kept" cmp "$player/rez.txt" "$here/tests/e2e/reign-rez.txt"
check "nothing else left in the player's folder" test "$(ls -A "$player")" = rez.txt

echo "== the program installed on another drive, which no hard link reaches"
# A drive of its own file system (shared memory's), as a second disk would be.
ln -sfn "$other_drive" "$WINEPREFIX/dosdevices/t:"
program=$other_drive/Тавелира
$wine "$setup" /S '/D=T:\Тавелира'
/usr/lib/wine/wineserver64 -w
player_media_copied() {
  local file
  for file in "${media[@]}"; do
    cmp -s "$player/$file" "$program/$file" && [ "$(stat -c %h "$player/$file")" = 1 ] || return 1
  done
}
check "the game is there" test -f "$program/tavelira.exe"
check "the player's media are copies of the installed ones" player_media_copied
check "rez.txt kept" cmp "$player/rez.txt" "$here/tests/e2e/reign-rez.txt"
$wine 'T:\Тавелира\uninstall.exe' /S
for _ in $(seq 600); do [ -e "$program/tavelira.exe" ] || break; sleep 0.1; done
/usr/lib/wine/wineserver64 -w
check "the program's folder taken away" test ! -e "$program"
check "the copies taken away, rez.txt alone left" test "$(ls -A "$player")" = rez.txt

echo "== the installer and the uninstaller, page by page"
check "every page of both, in Russian" bash "$here/tests/windows/installer-pages.sh" "$setup" \
  "$build/tests/windowtexts.exe" "$build/app/tavelira.ico" "$build/installer-pages"
exit "$failed"
