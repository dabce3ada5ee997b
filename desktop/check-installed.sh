# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of an installed game, shared by the tests of its installs (sourced):
# the menu entry, icons and metainfo, and a player's start from the menu
# under Xvfb, in a player's folder that an earlier install left behind.
# Every check ends the test through fail; the caller sets $work (a private
# folder) and $source_dir (the source tree) and calls end_game from its
# exit trap.
# shellcheck shell=bash disable=SC2154 # work and source_dir are the caller's

media_folders=(Audio Delo Voev Gena Doch Bandit)
icon_sizes=(48x48 64x64 128x128 256x256)
app_id=io.github.tavelira.Tavelira
caption="Тавелира$(printf '%26s' '')Орнесса$(printf '%45s' '')г. Корвельск"
xvfb=""
game=""

fail() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 1
}

# Runs a step with its output kept aside, shown only when it fails.
step() {
  local what=$1
  shift
  "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log" >&2; fail "$what failed"; }
}

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run tools/install-deps.sh --tests"
  done
}

end_game() {
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  game=""
  xvfb=""
}

# check_game_files LAUNCHER GAME MEDIA: the launcher script, the program and
# the media folders, read-only and the same as $source_dir/media.
check_game_files() {
  local launcher=$1 game_binary=$2 media=$3 folder writable
  [ -x "$game_binary" ] || fail "the game binary $game_binary is not installed"
  [ -x "$launcher" ] || fail "the launcher $launcher is not installed"
  [ "$(head -n 1 "$launcher")" = '#!/bin/sh' ] || fail "$launcher is not the launcher script"

  for folder in "${media_folders[@]}"; do
    [ -d "$media/$folder" ] || fail "media folder $folder is not installed in $media"
  done
  diff -r "$source_dir/media" "$media" >/dev/null || fail "the installed media differ from media/"
  writable=$(find "$media" \( -type f ! -perm 0644 \) -o \( -type d ! -perm 0755 \))
  [ -z "$writable" ] || fail "media not installed read-only (0644 files, 0755 folders): $writable"
}

# A key of the installed menu entry; check_menu_entry sets desktop_file.
entry() { sed -n "s/^$1=//p" "$desktop_file"; }

# check_menu_entry DATADIR TREE: the menu entry, its icons and the metainfo
# installed under DATADIR, valid; TREE holds the installed files under their
# prefix, for AppStream's check of them together.
check_menu_entry() {
  local datadir=$1 tree=$2 size png report
  desktop_file=$datadir/applications/$app_id.desktop
  [ -f "$desktop_file" ] || fail "no desktop file $desktop_file"
  report=$(desktop-file-validate "$desktop_file" 2>&1) || true
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  [ "$(entry Name)" = Тавелира ] || fail "the desktop entry is not named Тавелира"

  for size in "${icon_sizes[@]}"; do
    png=$datadir/icons/hicolor/$size/apps/$(entry Icon).png
    [ -f "$png" ] || fail "no $size icon $png"
    [ "$(identify -format %wx%h "$png")" = "$size" ] || fail "$png is not $size"
  done

  [ -f "$datadir/metainfo/$app_id.metainfo.xml" ] || fail "no AppStream metainfo in $datadir/metainfo"
  # The tree check also matches the metainfo's launchable to the desktop file.
  step "appstreamcli validate-tree" appstreamcli validate-tree --no-net "$tree"
}

# make_player_folder HOME: the player's folder as earlier installs, since
# removed, left it: links into another prefix, one of them to a folder this
# install lacks; an empty media folder, as the removal of an install that put
# its media into the player's folder itself leaves; a folder and a broken link
# of the player's own; the hall of fame.
make_player_folder() {
  local home=$1
  mkdir -p "$home/Delo" "$home/Gena"
  ln -s "$work/old-prefix/share/tavelira/Audio" "$home/Audio"
  ln -s "$work/old-prefix/share/tavelira/Kazna" "$home/Kazna"
  ln -s "$work/old-saves/Saves" "$home/Saves"
  echo "the player's own clip" >"$home/Delo/d.avi"
  printf 'Король                 1207    4711\r\n' >"$home/rez.txt"
  cp "$home/rez.txt" "$work/rez.txt"
  cp "$home/Delo/d.avi" "$work/own.avi"
}

# start_from_menu GAME MEDIA HOME PATH: a player's start from the menu: the
# menu entry's command, found on PATH, under a fresh Xvfb, with
# XDG_DATA_HOME holding the player's folder HOME made by make_player_folder.
# Checks that the window with the game's caption is the installed program
# GAME running in HOME, ends it, and checks that HOME links the media folders
# of MEDIA and keeps the player's own files.
start_from_menu() {
  local game_binary=$1 media=$2 home=$3 path=$4 window display folder
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  read -r -t 30 display <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work/runtime
  XDG_DATA_HOME=$(dirname "$home")
  export XDG_DATA_HOME
  mkdir -m 0700 "$XDG_RUNTIME_DIR"

  # Started from a desktop with no locale of its own: the caption must still
  # be the game's in WM_NAME, which xdotool's search reads.
  (cd "$work" && PATH=$path LC_ALL=C exec "$(entry Exec)") 2>"$work/game.log" &
  game=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Тавелира' | head -n 1) || true
  [ -n "$window" ] || fail "no window named Тавелира appeared: $(cat "$work/game.log")"
  [ "$(xdotool getwindowname "$window")" = "$caption" ] ||
    fail "the window is captioned '$(xdotool getwindowname "$window")', not '$caption'"

  [ "$(xdotool getwindowpid "$window")" = "$game" ] ||
    fail "the window is not the launcher's own process: the launcher must exec the game"
  [ "$(readlink "/proc/$game/exe")" = "$game_binary" ] ||
    fail "the launcher started $(readlink "/proc/$game/exe"), not the installed game"
  [ "$(readlink "/proc/$game/cwd")" = "$(cd -P "$home" && pwd -P)" ] ||
    fail "the game runs in $(readlink "/proc/$game/cwd"), not in $home"
  kill "$game"
  wait "$game" || true
  end_game

  for folder in "${media_folders[@]}"; do
    [ "$folder" = Delo ] && continue
    [ -L "$home/$folder" ] || fail "$home/$folder is not a link"
    [ "$(readlink "$home/$folder")" = "$media/$folder" ] ||
      fail "$home/$folder points to $(readlink "$home/$folder"), not to $media/$folder"
  done
  grep -q "keeping $home/Delo" "$work/game.log" ||
    fail "the launcher did not say that it keeps the player's own $home/Delo"
  [ "$(grep -c keeping "$work/game.log")" -eq 1 ] ||
    fail "the launcher kept more than the player's own $home/Delo: $(cat "$work/game.log")"
  [ ! -e "$home/Kazna" ] && [ ! -L "$home/Kazna" ] ||
    fail "the launcher kept $home/Kazna, its own link into a removed install"
  check_player_folder "$home"
}

# check_without_home LAUNCHER: started with no environment at all, the
# launcher takes the player's home folder from the user database. The user
# nobody's, /nonexistent, cannot hold a folder, which the launcher says.
check_without_home() {
  local launcher=$1 status=0
  setpriv --reuid=nobody --regid=nogroup --clear-groups env -i "$launcher" 2>"$work/no-home.log" || status=$?
  [ $status -ne 0 ] || fail "the launcher started the game for nobody, whose home is /nonexistent"
  [ "$(tail -n 1 "$work/no-home.log")" = "tavelira: cannot make the player's folder /nonexistent/.local/share/tavelira" ] ||
    fail "the launcher without HOME said: $(cat "$work/no-home.log")"
}

# check_player_folder HOME: the player's own folder and hall of fame as
# make_player_folder left them: the game records nothing on its own, and no
# install or removal touches them.
check_player_folder() {
  local home=$1
  [ -d "$home/Delo" ] && [ ! -L "$home/Delo" ] && cmp -s "$home/Delo/d.avi" "$work/own.avi" ||
    fail "the player's own folder $home/Delo is replaced or changed"
  cmp -s "$home/rez.txt" "$work/rez.txt" || fail "the player's rez.txt is gone or changed"
  [ "$(readlink "$home/Saves")" = "$work/old-saves/Saves" ] ||
    fail "the player's own link $home/Saves is gone or changed"
}
