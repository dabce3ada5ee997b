#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a blind player hears: the real Orca, in a private D-Bus session with the
# accessibility bus, under Xvfb with a window manager, while a three-year reign
# is played by keys alone, each key pressed as soon as the last step was heard.
# Orca's speech goes to its debug log (a speech server that makes no sound,
# orca-prefs/), read line by line; every step checks all that was said from
# its keys to the next step's, in order: each piece of news once, at its step,
# and nothing else; Orca's flat review of the whole window, on the trading,
# report, outcome and final screens, reads what they show and nothing hidden.
# The years bring the wife's request, the war with recruits
# and the banker's stake. Skipped (77) without Orca or its bus, or while
# another Orca runs for this user (Orca allows one).
#
#   bash tests/a11y/orca.sh path/to/tavelira [screenshot folder]
#
# With ORCA_RECORD=1 each step waits two seconds instead and nothing is
# checked: heard.txt is then what another build says.
# shellcheck source=../e2e/driver.sh disable=SC2086,SC2154
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${TAVELIRA_ORCA_SESSION:-}" ]; then
  for tool in orca openbox dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
    command -v "$tool" >/dev/null || { echo "orca: skipped: $tool is missing (tools/install-deps.sh --tests)"; exit 77; }
  done
  if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "orca: skipped: another Orca runs for this user"
    exit 77
  fi
  exec env TAVELIRA_ORCA_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

source "$here/../e2e/driver.sh"
# Orca takes its time over a busy machine's events.
e2e_timeout=${E2E_TIMEOUT:-30}

# --- Orca -----------------------------------------------------------------

orca_start() {
  orca_log=$out/$scenario/orca.log
  cp -r "$here/orca-prefs" "$work/orca-prefs"
  # A window manager hands the focus to each box and back, as on a desktop.
  openbox >"$out/$scenario/openbox.log" 2>&1 &
  wm_pid=$!
  orca --debug --debug-file "$orca_log" --user-prefs "$work/orca-prefs" >"$out/$scenario/orca.out" 2>&1 &
  orca_pid=$!
  trap 'orca_stop; game_stop' EXIT
  wait_until "Orca to speak" grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$orca_log"
  heard_log=$out/$scenario/heard.txt
  : >"$heard_log"
  spoken=$(transcript | wc -l)
}

# Orca takes a moment to end, and refuses to start while another runs.
orca_stop() {
  kill "$orca_pid" "$wm_pid" 2>/dev/null
  local i
  for ((i = 0; i < 50; i++)); do
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$orca_pid" 2>/dev/null
  wait "$orca_pid" 2>/dev/null
}

# What Orca said, a line each, but the keys it echoed (its speech for a key
# ends "' {voice}", for the rest "'{voice}" or "'None") and blanks, which sound as
# nothing; without the full stop Orca puts after a text that has none.
transcript() {
  sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)' {.*/[\1]/p; s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)'\({.*\|None\)\?$/\1/p" \
    "$orca_log" | sed 's/ \]$/]/; s/\.$//' | grep -vx '\[.*\]\|[[:space:]]*'
}

# Each step: the keys, then the lines Orca says for them, as extended regular
# expressions; the next step's keys go as soon as the last line is said, and
# the step is checked against all that came before the next step's keys.
step() { # keys... -- lines...
  local keys=() line
  while [ $# -gt 0 ] && [ "$1" != -- ]; do keys+=("$1"); shift; done
  shift
  check_step
  expected=("$@")
  step_keys="${keys[*]}"
  [ ${#keys[@]} -eq 0 ] || xdotool key --delay 100 "${keys[@]}"
  if [ -n "${ORCA_RECORD:-}" ]; then
    sleep 2
    return
  fi
  local deadline=$((SECONDS + e2e_timeout))
  until said_in_order "${expected[@]}"; do
    if ((SECONDS >= deadline)); then
      echo "orca: after '$step_keys', Orca said:"
      transcript | tail -n +$((spoken + 1)) | sed 's/^/orca:   /'
      die "Orca did not say, in order: ${expected[*]}"
    fi
    sleep 0.05
  done
}

# The lines since the step's keys hold the expected ones in order.
said_in_order() {
  local line i=1
  while read -r line; do
    [ $i -le $# ] || return 0
    [[ $line =~ ^(${!i})$ ]] && i=$((i + 1))
  done < <(transcript | tail -n +$((spoken + 1)))
  [ $i -gt $# ]
}

# The last step said exactly its lines: nothing late from before, nothing
# twice, no noise. The lines go to heard.txt under their keys.
check_step() {
  [ -n "${step_keys+set}" ] || return 0
  local said=() line
  mapfile -t said < <(transcript | tail -n +$((spoken + 1)))
  spoken=$((spoken + ${#said[@]}))
  { echo "> $step_keys"; printf '  %s\n' "${said[@]}"; } >>"$heard_log"
  local ok=1 i
  [ ${#said[@]} -eq ${#expected[@]} ] || ok=0
  for ((i = 0; ok && i < ${#said[@]}; i++)); do
    [[ ${said[i]} =~ ^(${expected[i]})$ ]] || ok=0
  done
  ((ok)) || [ -n "${ORCA_RECORD:-}" ] || fail "after '$step_keys' Orca said: $(printf '\n  %s' "${said[@]}")
expected: $(printf '\n  %s' "${expected[@]}")"
}

# --- the reign ------------------------------------------------------------

number='[0-9]+'
# News that came with the focus is said as its description, news after it as
# a notification: which of the two depends on when the window manager gives
# the window the focus back.
news='(notification )?'
caption="Тавелира +Орнесса +г\. Корвельск"
# The ledger as Orca's flat review reads it: a line a row.
ledger=('Категория Количество Цена 1 ед\. Цена товара' "Деньги\\(буксики\\) $number $number")
for row in 'Золото \(кг\)' 'Земля \(га\)' 'Пища \(т\)' 'Крестьяне' 'Солдаты'; do
  ledger+=("$row $number $number $number")
done
report="Урожай $number тонн Родилось $number крестьян Жалованье $number буксиков Съедено $number тонн Без пищи и жалованья подданные гибнут !"

three_years() {
  orca_start
  local run=$work/reign
  make_run_folder "$run"
  game_start "$run" "2026-01-01 10:00:07"
  step -- "$caption" 'Сколько лет желаете править \? text'
  shot start
  step 3 Tab -- 'ОК push button'
  step Return -- 'Баланс' 'table with 9 rows 4 columns' 'Ваш первоначальный капитал: 1200 год'
  shot 1200-trading
  # The whole window, as flat review reads it (one press reads the focus,
  # the second the window): the trading screen's labels and controls only.
  step KP_Add KP_Add -- 'Баланс' 'table with 9 rows 4 columns' 'Ваш первоначальный капитал: 1200 год' 'Сцена' \
    'Ваш первоначальный капитал:' '1200 год' 'Выберите категорию и введите количество:' \
    'Деньги\(буксики\) Выберите категорию и введите количество: Деньги\(буксики\) Купить Продать Закончить торг' \
    "${ledger[@]}"
  step Down -- 'Золото \(кг\)' '2' "$number" "$number"
  step Tab -- 'Выберите категорию и введите количество: Золото \(кг\) text'
  step 1 Tab -- 'Закончить торг push button'
  step Tab -- 'Купить push button'
  step space -- "notification Золото \\(кг\\): 3, Деньги\\(буксики\\): $number"
  step Tab -- 'Продать push button'
  step Tab -- 'Баланс' 'table with 9 rows 4 columns'
  step Tab -- 'Выберите категорию и введите количество: Золото \(кг\) text'
  step Tab -- 'Закончить торг push button'
  step Return -- 'БАЛАНС push button' "$news$report"
  shot 1200-report
  step KP_Add KP_Add -- 'БАЛАНС push button' "$report" 'Сцена' "БАЛАНС Урожай $number тонн" \
    "Родилось $number крестьян" "Жалованье $number буксиков" "Съедено $number тонн" \
    'Без пищи и жалованья подданные гибнут !' '1200 год' 'OK'
  step Tab -- 'OK push button'
  step Return -- 'Confirm dialog ВАШЕ ВЕЛИЧЕСТВО, жена просит денег на развлечения ! Будете давать\?' 'OK push button' "ХОЧУ $number буксиков Деньги\\(буксики\\): $number"
  # The request and the treasury stay with every button of the box.
  step Tab -- 'Cancel push button' "ХОЧУ $number буксиков Деньги\\(буксики\\): $number"
  step shift+Tab -- 'OK push button' "ХОЧУ $number буксиков Деньги\\(буксики\\): $number"
  step Return -- 'БАЛАНС push button' "${news}Жена осталась довольной Проверьте свой баланс !"
  shot 1200-outcome
  step Tab -- 'ДАЛЬШЕ push button'
  step KP_Add KP_Add -- 'ДАЛЬШЕ push button' 'Сцена' 'БАЛАНС' 'Жена осталась довольной' 'Проверьте свой баланс !' \
    '1200 год' 'ДАЛЬШЕ'
  set_clock "2026-01-01 10:00:01"
  step Return -- 'Баланс' 'table with 9 rows 4 columns' '1201 год'
  step Tab -- 'Выберите категорию и введите количество: Золото \(кг\) text'
  step Tab -- 'БАЛАНС push button'
  step Tab -- 'Закончить торг push button'
  step Return -- 'БАЛАНС push button' "$news$report"
  step Tab -- 'OK push button'
  step Return -- 'Confirm dialog ВАШЕ ВЕЛИЧЕСТВО, началась война! Будете собирать войско \?' 'OK push button' "Деньги\\(буксики\\): $number"
  step Return -- 'РЕКРУТЫ dialog' 'Введите число солдат text' \
    "Разведка противника: $number человек Деньги\\(буксики\\): $number, Солдаты: $number, Цена 1 ед\\.: $number"
  shot recruits
  step 1 Return -- 'БАЛАНС push button' "$news(ПОБЕДА ! ПРИМИТЕ ТРОФЕИ !|ПОРАЖЕНИЕ ! ЗАПЛАТИТЕ КОНТРИБУЦИЮ !).*"
  step Tab -- 'ДАЛЬШЕ push button'
  set_clock "2026-01-01 10:00:00"
  step Return -- 'Баланс' 'table with 9 rows 4 columns' '1202 год'
  step Tab -- 'Выберите категорию и введите количество: Золото \(кг\) text'
  step Tab -- 'БАЛАНС push button'
  step Tab -- 'Закончить торг push button'
  step Return -- 'БАЛАНС push button' "$news$report"
  step Tab -- 'OK push button'
  step Return -- 'Вложение денег dialog' 'Введите Вашу сумму text' \
    "Предлагаю вложить деньги под $number процентов ! Деньги\\(буксики\\): $number"
  step 1 0 0 Return -- 'БАЛАНС push button' "$news(Банк прогорел, прибыль 0 буксиков|Ваша прибыль: $number буксиков).*"
  step Tab -- 'ДАЛЬШЕ push button'
  step Return -- 'Аллея героев push button' "ВАШЕ ВЕЛИЧЕСТВО, Вы набрали $number очков за 3 лет До новых встреч !" "notification 1203 год"
  shot final
  step KP_Add KP_Add -- 'Аллея героев push button' "ВАШЕ ВЕЛИЧЕСТВО, Вы набрали $number очков за 3 лет До новых встреч !" \
    'Сцена' "ВАШЕ ВЕЛИЧЕСТВО, Вы набрали $number очков за 3 лет" 'До новых встреч !' 'Аллея героев' 'Выход' '1203 год' \
    "${ledger[@]}"
  step Return -- 'Введите своё имя text'
  step K o r o l Tab -- 'ОК push button'
  # The hall is listed under the name: the next stop.
  step Return --
  step Tab -- 'Аллея героев' 'List with 1 item' "Korol - $number очков за 3 лет"
  check_step
  if grep -q 'Fix my children' "$game_log"; then
    fail "Qt warned of the grid's children: $(grep -c 'Fix my children' "$game_log") times"
  fi
}

e2e_setup "$1" "${2:-}" orca
run_scenario three-years three_years
e2e_summary
