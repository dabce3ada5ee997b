#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the game as the README installs it for the player alone, into a
# temporary stand-in for ~/.local whose share is the player's data folder
# (XDG_DATA_HOME), checks the installed tree, starts it the way the desktop
# menu does (the menu entry's command found on PATH, under Xvfb), and removes
# it again by the README's commands.
#
# usage: test-install.sh [BUILD_DIR]   reuses BUILD_DIR, else configures a fresh one
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
source "$here/check-installed.sh"

need_tools cmake Xvfb xdotool desktop-file-validate appstreamcli identify

work=$(mktemp -d)
trap 'end_game; rm -rf "$work"' EXIT

# --- build and install -------------------------------------------------------

build=${1:-$work/build}
if [ $# -eq 0 ]; then
  step configuring cmake -S "$source_dir" -B "$build" -DBUILD_TESTING=OFF
fi
step "building the game" cmake --build "$build" --target tavelira -j"$(nproc)"
prefix=$work/local
step "cmake --install" cmake --install "$build" --prefix "$prefix"
prefix=$(cd -P "$prefix" && pwd -P)

# The GNUInstallDirs defaults.
bindir=$prefix/bin
datadir=$prefix/share
libexecdir=$prefix/libexec

# --- the installed tree ------------------------------------------------------

check_game_files "$bindir/tavelira" "$libexecdir/tavelira/tavelira" "$datadir/games/tavelira"
[ -f "$datadir/man/man6/tavelira.6" ] || fail "no manual page $datadir/man/man6/tavelira.6"
check_menu_entry "$datadir" "$prefix"

# --- a player's first start from the menu ------------------------------------

home=$datadir/tavelira
make_player_folder "$home"

# The menu runs the entry's command from PATH, here through a link to the launcher.
mkdir "$work/path"
ln -s "$(realpath --relative-to="$work/path" "$bindir/tavelira")" "$work/path/$(entry Exec)"
start_from_menu "$libexecdir/tavelira/tavelira" "$datadir/games/tavelira" "$home" "$work/path:$PATH"

# --- removed by the README's commands ----------------------------------------

# The indented lines after "To uninstall:", for ~/.local and build-release.
uninstall=$(awk '/To uninstall:$/ { found = 1; next } found && /^    / { print substr($0, 5); taken = 1; next }
                 taken { exit }' "$source_dir/README.md" |
  sed "s|build-release|$build|g; s|~/\.local|$prefix|g")
[ -n "$uninstall" ] || fail "the README's Installing section gives no uninstall commands"
step "the README's uninstall" bash -euc "$uninstall"
left=$(cd "$prefix" && find . ! -path ./share/tavelira ! -path './share/tavelira/*' \( -type f -o -type l \) | sort)
[ -z "$left" ] || fail "the uninstall left the installed files $left"
left=$(cd "$prefix" && find libexec/tavelira share/games/tavelira 2>/dev/null || true)
[ -z "$left" ] || fail "the uninstall left the game's folders $left"
check_player_folder "$home"

echo "test-install: installed into the player's own prefix, started from the menu entry, player folder linked, uninstalled"
