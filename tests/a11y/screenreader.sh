#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader is given while the real game is played by keyboard
# under Xvfb: a private D-Bus session with the accessibility bus, the game
# with Qt's AT-SPI bridge on, and a listener (listen.py) writing each focus,
# name and description event it gets. One year and the end of the reign,
# checking at each step the focused control's role, name and description.
# Skipped (77) without dbus-run-session, the AT-SPI bus or pyatspi.
#
#   bash tests/a11y/screenreader.sh path/to/tavelira [screenshot folder]
# shellcheck source=../e2e/driver.sh disable=SC2086,SC2154
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's own Python, which has Debian's pyatspi.
python=/usr/bin/python3

if [ -z "${TAVELIRA_A11Y_SESSION:-}" ]; then
  for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
    command -v "$tool" >/dev/null || { echo "a11y: skipped: $tool is missing (tools/install-deps.sh --tests)"; exit 77; }
  done
  "$python" -c 'import pyatspi' 2>/dev/null || { echo "a11y: skipped: pyatspi is missing (tools/install-deps.sh --tests)"; exit 77; }
  exec env TAVELIRA_A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

source "$here/../e2e/driver.sh"

# Qt asks the accessibility bus whether a reader runs; here one always does.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

keys() { xdotool key --delay 60 "$@"; }

listener_start() {
  heard_log=$out/$scenario/heard.log
  : >"$heard_log"
  "$python" "$here/listen.py" tavelira "$heard_log" 2>"$out/$scenario/listener.log" &
  listener_pid=$!
  trap 'kill $listener_pid 2>/dev/null; game_stop' EXIT
  wait_until "the listener" grep -q '^listening$' "$heard_log"
}

# What the reader got since the last step: a line matching the pattern.
heard_since() { tail -n +$((mark + 1)) "$heard_log" | grep -Eq "^$1\$"; }

# Presses the keys, then waits until the reader is given a line that
# matches: what|role|name|description, as an extended regular expression.
step() { # pattern, keys...
  local pattern=$1
  shift
  mark=$(wc -l <"$heard_log")
  if [ "${1:-}" = windowfocus_main ]; then
    xdotool windowfocus --sync "$main_win"
  elif [ $# -gt 0 ]; then
    keys "$@"
  fi
  local deadline=$((SECONDS + e2e_timeout))
  until heard_since "$pattern"; do
    if ((SECONDS >= deadline)); then
      echo "a11y: heard since the step:"
      tail -n +$((mark + 1)) "$heard_log" | sed 's/^/a11y:   /'
      die "the reader was not given '$pattern'"
    fi
    sleep 0.1
  done
  echo "a11y: heard $(tail -n +$((mark + 1)) "$heard_log" | grep -E "^$pattern\$" | tail -n1)"
}

year_and_end() {
  listener_start
  local run=$work/reign
  make_run_folder "$run"
  # A reign recorded before, so that the hall lists two entries.
  printf 'Olga - 42 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 2 \xEB\xE5\xF2\r\n' >"$run/rez.txt"
  game_start "$run" "2026-01-01 10:00:07"
  # The first focus can come before the listener knows the game: ask again.
  step 'focus\|text\|Сколько лет желаете править \?\|' Tab shift+Tab
  shot start
  # The grid is what a reader presents; its editor is told of as the grid.
  step 'focus\|table\|Баланс\|Ваш первоначальный капитал: 1200 год' 1 Tab Return
  step 'focus\|table cell\|Пища \(т\)\|' Down Down Down
  step 'focus\|text\|Выберите категорию и введите количество: Пища \(т\)\|' Tab
  step 'focus\|push button\|Купить\|' 2 Tab Tab
  # The result is said at once, the focus staying on the button, and is no
  # news for the next control.
  step 'notify\|notification\|Пища \(т\): 185, Деньги\(буксики\): [0-9]+\|' space
  step 'focus\|push button\|Продать\|' Tab
  shot 1200-after-trade
  # Past the grid and the entry field.
  step 'focus\|push button\|Закончить торг\|' Tab Tab Tab
  step 'focus\|push button\|БАЛАНС\|Урожай [0-9]+ тонн Родилось [0-9]+ крестьян Жалованье [0-9]+ буксиков Съедено [0-9]+ тонн Без пищи и жалованья подданные гибнут !' \
    Return
  shot 1200-report
  # The war: its question, then the recruits' box with the scouting report.
  set_clock "2026-01-01 10:00:01"
  step 'focus\|push button\|OK\|' Tab
  # A question of fortune has the treasury as its description.
  step 'focus\|push button\|OK\|Деньги\(буксики\): [0-9]+' Return
  wait_until "the war's question" open_box
  shot war-question
  step 'focus\|text\|Введите число солдат\|Разведка противника: [0-9]+ человек Деньги\(буксики\): [0-9]+, Солдаты: [0-9]+, Цена 1 ед\.: [0-9]+' Return
  # Told once the box is the active window, where a reader listens for it.
  check "the recruits' field told after its box was active" \
    grep -A1 '^window|dialog|РЕКРУТЫ|' "$heard_log" | grep -q '^focus|text|Введите число солдат|'
  shot recruits
  keys 0 Return
  wait_until "the boxes to close" no_box
  # With no window manager here, the window is given the focus back by hand.
  # The outcome comes with the focus, or after it and is said at once.
  step '(focus\|push button\|БАЛАНС|notify\|notification)\|(ПОБЕДА ! ПРИМИТЕ ТРОФЕИ !|ПОРАЖЕНИЕ ! ЗАПЛАТИТЕ КОНТРИБУЦИЮ !) Проверьте свой баланс !\|?' \
    windowfocus_main
  shot 1200-outcome
  step 'focus\|push button\|ДАЛЬШЕ\|' Tab
  step 'focus\|push button\|Аллея героев\|ВАШЕ ВЕЛИЧЕСТВО, Вы набрали -?[0-9]+ очков за 1 лет До новых встреч !' \
    Return
  shot final
  # The year moved on at the final screen, and was said there.
  step 'focus\|text\|Введите своё имя\|' Return
  step 'focus\|push button\|ОК\|' K o r o l Tab
  keys Return
  wait_until "the hall" grep -q '^Korol' "$run/rez.txt"
  # The hall list, by its name, then its entries as the player moves through them.
  step 'focus\|list item\|Olga - 42 очков за 2 лет\|' Tab
  check "the hall list told by its name before its entry" heard_since 'focus\|list\|Аллея героев\|'
  step 'focus\|list item\|Korol - -?[0-9]+ очков за 1 лет\|' Down
  step 'focus\|list item\|Olga - 42 очков за 2 лет\|' Up
  shot hall
  if grep -q 'Fix my children' "$game_log"; then
    fail "Qt warned of the grid's children: $(grep -c 'Fix my children' "$game_log") times"
  fi
}

e2e_setup "$1" "${2:-}" a11y
run_scenario year-and-end year_and_end
e2e_summary
