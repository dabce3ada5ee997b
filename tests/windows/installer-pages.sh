#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer and the uninstaller clicked through under Wine as a player
# meets them, page by page: each page's Russian title read from its window
# (windowtexts.exe), the version in the window's caption, a screenshot of each
# page kept in the output folder; the folder page offering the per-user
# folder, the finish page starting the game; the uninstaller's question
# saying that rez.txt stays, and rez.txt kept. The game's own icon in the
# installer, the uninstaller and, through the installed program, "Apps &
# features". Called by tools/windows-test.sh, on its screen and window manager.
#
# usage: installer-pages.sh SETUP.exe WINDOWTEXTS.exe ICON.ico OUTPUT_FOLDER
# WINEPREFIX and DISPLAY come from the caller; the game is not installed yet.
set -uo pipefail
setup=$1 windowtexts=$2 icon=$3 out=$4
wine=/usr/lib/wine/wine64
version=$(basename "$setup" | sed 's/^tavelira-\(.*\)-setup\.exe$/\1/')
texts=$out/window.txt
rm -rf "$out"
mkdir -p "$out"
failed=0
check() { # description, command...
  local what=$1
  shift
  if "$@"; then echo "installer pages: ok: $what"; else echo "installer pages: FAIL: $what"; failed=1; fi
}
windows_path() { $wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { $wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# The shown wizard's texts into $texts; with an id, that button clicked after.
read_wizard() { $wine "$windowtexts" "Z:${texts//\//\\}" "$@" >/dev/null 2>&1; }
shown() { # the text of a control, as a whole line's last field
  grep -q -F -x -e "$1" < <(cut -f3 "$texts")
}
shot_number=0
# Waits for the page whose title is $2, shoots it, checks the caption.
page() { # name, title, caption
  local deadline=$((SECONDS + 60))
  until read_wizard && shown "$2"; do
    if ((SECONDS >= deadline)); then
      echo "installer pages: FAIL: no page \"$2\"; the windows shown:"
      cat "$texts"
      failed=1
      return 1
    fi
    sleep 0.3
  done
  sleep 0.3 # drawn, not only made
  shot_number=$((shot_number + 1))
  import -window root "$out/$(printf '%02d' "$shot_number")-$1.png" 2>/dev/null
  # Modern UI gives each page a blank for its own part of the caption.
  check "the $1 page: \"$2\", in the window \"$3\"" grep -q "^window	$3 *$" "$texts"
}
next() { read_wizard 1; } # "Далее", "Установить", "Готово", "Удалить", "Закрыть"

local_data=$(unix_path 'C:\users')/$(id -un)/AppData/Local
player=$local_data/Тавелира
program=$local_data/Programs/Тавелира
caption="Установка Тавелиры $version"

echo "== the installer, page by page"
$wine "$setup" &
setup_pid=$!
page welcome "Вас приветствует мастер установки Тавелиры" "$caption" && next
page licence "Лицензия" "$caption"
check "the licence page shows the GPL" grep -q "GNU GENERAL PUBLIC LICENSE" "$texts"
next
page folder "Папка установки" "$caption"
check "the folder page offers the player's own folder for programs" \
  shown "$(windows_path "$program")"
check "the folder page says where rez.txt is kept" grep -q "rez.txt" "$texts"
next
page progress "Установка завершена" "$caption" && next
page finish "Тавелира установлена" "$caption"
check "the finish page offers to start the game, ticked" grep -q -P '^\d+\tButton\t&Запустить Тавелиру\t\[x\]$' "$texts"
next
wait "$setup_pid"
check "the game started from the finish page" \
  timeout 60 bash -c 'until xdotool search --onlyvisible --class tavelira.exe >/dev/null 2>&1; do sleep 0.3; done'
sleep 1
shot_number=$((shot_number + 1))
import -window root "$out/$(printf '%02d' "$shot_number")-game.png" 2>/dev/null
/usr/lib/wine/wineserver64 -k 2>/dev/null
/usr/lib/wine/wineserver64 -w

# Each image of the game's icon is in the program's resources as in the icon file.
carries_icon() { # program
  python3 - "$icon" "$1" <<'PY'
import struct, sys
ico = open(sys.argv[1], "rb").read()
exe = open(sys.argv[2], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
for i in range(count):
    size, at = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
    if ico[at:at + size] not in exe:
        sys.exit(1)
PY
}
check "the installer carries the game's icon" carries_icon "$setup"
check "the uninstaller carries the game's icon" carries_icon "$program/uninstall.exe"
check "the program carries the game's icon" carries_icon "$program/tavelira.exe"
display_icon=$($wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavelira' /v DisplayIcon 2>/dev/null |
  tr -d '\r' | sed -n 's/^ *DisplayIcon *REG_[A-Z]* *//p')
# reg prints each letter beyond the ANSI code page as '?': matched as a pattern.
matches() { # path, Windows path that may hold '?'
  local path=${1//\\//} pattern=${2//\\//}
  # shellcheck disable=SC2053
  [[ $path == $pattern ]]
}
check "Apps & features shows the program's icon" matches "$(windows_path "$program/tavelira.exe")" "$display_icon"

echo "== the uninstaller, page by page"
printf 'Korol - 1 \xee\xf7\xea\xee\xe2 \xe7\xe0 1 \xeb\xe5\xf2\r\n' >"$player/rez.txt"
cp "$player/rez.txt" "$out/rez.txt"
uncaption="Удаление Тавелиры $version"
$wine "$(windows_path "$program/uninstall.exe")" &
page question "Удаление Тавелиры" "$uncaption"
check "the question says that rez.txt stays" grep -q "rez.txt в вашей папке" "$texts"
next
page removed "Удаление завершено" "$uncaption" && next
for _ in $(seq 600); do [ -e "$program" ] || break; sleep 0.1; done
/usr/lib/wine/wineserver64 -w
check "the program's folder taken away" test ! -e "$program"
check "rez.txt kept" cmp "$player/rez.txt" "$out/rez.txt"
rm "$out/rez.txt" "$texts"
exit "$failed"
