#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the game into a temporary prefix, checks the installed tree, and
# starts it the way the desktop menu does: the menu entry's command found on
# PATH, under Xvfb, with a temporary XDG_DATA_HOME.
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
prefix=$work/prefix
step "cmake --install" cmake --install "$build" --prefix "$prefix"
prefix=$(cd -P "$prefix" && pwd -P)

# The GNUInstallDirs defaults.
bindir=$prefix/bin
datadir=$prefix/share
libexecdir=$prefix/libexec

# --- the installed tree ------------------------------------------------------

check_game_files "$bindir/tavelira" "$libexecdir/tavelira/tavelira" "$datadir/tavelira"
[ -f "$datadir/man/man6/tavelira.6" ] || fail "no manual page $datadir/man/man6/tavelira.6"
check_menu_entry "$datadir" "$prefix"

# --- a player's first start from the menu ------------------------------------

home=$work/data/tavelira
make_player_folder "$home"

# The menu runs the entry's command from PATH, here through a link to the launcher.
mkdir "$work/path"
ln -s "$(realpath --relative-to="$work/path" "$bindir/tavelira")" "$work/path/$(entry Exec)"
start_from_menu "$libexecdir/tavelira/tavelira" "$datadir/tavelira" "$home" "$work/path:$PATH"

echo "test-install: installed, started from the menu entry, player folder linked"
