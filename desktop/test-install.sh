#!/usr/bin/env bash
# Installs the game into a temporary prefix, checks the installed tree, and
# starts it the way the desktop menu does: the menu entry's command found on
# PATH, under Xvfb, with a temporary XDG_DATA_HOME.
#
# usage: test-install.sh [BUILD_DIR]   reuses BUILD_DIR, else configures a fresh one
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
id=io.github.tavelira.Tavelira
media_folders=(Audio Delo Voev Gena Doch Bandit)
icon_sizes=(48x48 64x64 128x128 256x256)

fail() {
  echo "test-install: $*" >&2
  exit 1
}

# Runs a step with its output kept aside, shown only when it fails.
step() {
  local what=$1
  shift
  "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log" >&2; fail "$what failed"; }
}

for tool in cmake Xvfb xdotool desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run tools/install-deps.sh --tests"
done

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- build and install -------------------------------------------------------

build=${1:-$work/build}
if [ $# -eq 0 ]; then
  step configuring cmake -S "$source_dir" -B "$build" -DBUILD_TESTING=OFF
fi
step "building the game" cmake --build "$build" --target tavelira -j"$(nproc)"
prefix=$work/prefix
step "cmake --install" cmake --install "$build" --prefix "$prefix"
prefix=$(cd -P "$prefix" && pwd -P)

# The GNUInstallDirs defaults.
bindir=$prefix/bin
datadir=$prefix/share
libexecdir=$prefix/libexec

# --- the installed tree ------------------------------------------------------

[ -x "$libexecdir/tavelira/tavelira" ] || fail "the game binary is not in $libexecdir/tavelira"
[ -x "$bindir/tavelira" ] || fail "the launcher is not in $bindir"
[ "$(head -n 1 "$bindir/tavelira")" = '#!/bin/sh' ] || fail "$bindir/tavelira is not the launcher script"

media=$datadir/tavelira
for folder in "${media_folders[@]}"; do
  [ -d "$media/$folder" ] || fail "media folder $folder is not installed in $media"
done
diff -r "$source_dir/media" "$media" >/dev/null || fail "the installed media differ from media/"
writable=$(find "$media" \( -type f ! -perm 0644 \) -o \( -type d ! -perm 0755 \))
[ -z "$writable" ] || fail "media not installed read-only (0644 files, 0755 folders): $writable"

desktop_file=$datadir/applications/$id.desktop
[ -f "$desktop_file" ] || fail "no desktop file $desktop_file"
report=$(desktop-file-validate "$desktop_file" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate: $report"
entry() { sed -n "s/^$1=//p" "$desktop_file"; }
[ "$(entry Name)" = Тавелира ] || fail "the desktop entry is not named Тавелира"

icon=$(entry Icon)
for size in "${icon_sizes[@]}"; do
  png=$datadir/icons/hicolor/$size/apps/$icon.png
  [ -f "$png" ] || fail "no $size icon $png"
  [ "$(identify -format %wx%h "$png")" = "$size" ] || fail "$png is not $size"
done

metainfo=$datadir/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metainfo $metainfo"
# The tree check also matches the metainfo's launchable to the desktop file.
step "appstreamcli validate-tree" appstreamcli validate-tree --no-net "$prefix"

# --- a player's first start from the menu ------------------------------------

# The player's folder as an earlier install to another prefix left it:
# a link into that prefix, a folder of the player's own, the hall of fame.
export XDG_DATA_HOME=$work/data
home=$XDG_DATA_HOME/tavelira
mkdir -p "$home/Delo"
ln -s "$work/old-prefix/share/tavelira/Audio" "$home/Audio"
echo "the player's own clip" >"$home/Delo/d.avi"
printf 'Король                 1207    4711\r\n' >"$home/rez.txt"
cp "$home/rez.txt" "$work/rez.txt"
cp "$home/Delo/d.avi" "$work/own.avi"

# The menu runs the entry's command from PATH, here through a link to the launcher.
mkdir "$work/path"
ln -s "$(realpath --relative-to="$work/path" "$bindir/tavelira")" "$work/path/$(entry Exec)"

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r -t 30 display <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

cd "$work"
PATH=$work/path:$PATH "$(entry Exec)" 2>"$work/game.log" &
game=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Тавелира' | head -n 1) || true
[ -n "$window" ] || fail "no window named Тавелира appeared: $(cat "$work/game.log")"

[ "$(xdotool getwindowpid "$window")" = "$game" ] ||
  fail "the window is not the launcher's own process: the launcher must exec the game"
[ "$(readlink "/proc/$game/exe")" = "$libexecdir/tavelira/tavelira" ] ||
  fail "the launcher started $(readlink "/proc/$game/exe"), not the installed game"
[ "$(readlink "/proc/$game/cwd")" = "$(cd -P "$home" && pwd -P)" ] ||
  fail "the game runs in $(readlink "/proc/$game/cwd"), not in $home"

kill "$game"
wait "$game" || true
game=""

for folder in "${media_folders[@]}"; do
  [ "$folder" = Delo ] && continue
  [ -L "$home/$folder" ] || fail "$home/$folder is not a link"
  [ "$(readlink "$home/$folder")" = "$media/$folder" ] ||
    fail "$home/$folder points to $(readlink "$home/$folder"), not to $media/$folder"
done
[ -d "$home/Delo" ] && [ ! -L "$home/Delo" ] && cmp -s "$home/Delo/d.avi" "$work/own.avi" ||
  fail "the launcher replaced the player's own folder $home/Delo"
grep -q "keeping $home/Delo" "$work/game.log" ||
  fail "the launcher did not say that it keeps the player's own $home/Delo"
cmp -s "$home/rez.txt" "$work/rez.txt" || fail "the launcher changed the player's rez.txt"

echo "test-install: installed, started from the menu entry, player folder linked"
