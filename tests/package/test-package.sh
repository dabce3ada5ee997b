#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with tools/package.sh, installs it with apt-get,
# checks the installed files, starts the installed game from its menu entry
# under Xvfb with a temporary XDG_DATA_HOME, and purges the package again:
# nothing of it may be left, and the player's hall of fame must stay. The
# package, and whatever apt-get installed along with it, is purged on any exit.
#
# Needs root; skipped (77) without it or without apt-get and dpkg.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/desktop/check-installed.sh"

skip() {
  echo "test-package: skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null && command -v dpkg-query >/dev/null || skip "no apt-get and dpkg here"
need_tools dpkg-buildpackage dh lintian flock objdump Xvfb xdotool desktop-file-validate appstreamcli identify

work=$(mktemp -d)
# apt-get reads the package as its own unprivileged user.
chmod 0755 "$work"
installed=()
cleanup() {
  end_game
  if [ ${#installed[@]} -gt 0 ]; then
    apt-get purge -y -o DPkg::Lock::Timeout=120 "${installed[@]}" >"$work/purge.log" 2>&1 ||
      { cat "$work/purge.log" >&2; echo "test-package: could not purge ${installed[*]}" >&2; }
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Two runs on one machine would install and purge the same package under each other.
exec 9>/run/lock/tavelira-package-test.lock
flock -w 300 9 || fail "another package test has held the machine for 5 minutes"
# Installed, or removed with its configuration kept.
on_machine() {
  case $(dpkg-query -W -f='${db:Status-Status}' tavelira 2>/dev/null || true) in
    '' | not-installed) return 1 ;;
  esac
}
! on_machine || skip "a tavelira package is on this machine, and the test would replace it"

# --- build ---------------------------------------------------------------------

step "tools/package.sh" timeout 600 bash "$source_dir/tools/package.sh" "$work"
deb=$(echo "$work"/tavelira_*.deb)
[ -f "$deb" ] || fail "tools/package.sh made no tavelira_*.deb"

# --- install -------------------------------------------------------------------

# What apt-get is about to install: the package and any dependency still
# missing, all purged again at the end. An upgrade could not be undone.
apt-get install -s --no-install-recommends "$deb" >"$work/plan"
! grep '^Inst [^ ]* \[' "$work/plan" || fail "installing the package would upgrade the packages above"
mapfile -t installed < <(sed -n 's/^Inst \([^ ]*\) .*/\1/p' "$work/plan")
[ ${#installed[@]} -gt 0 ] || fail "apt-get would install nothing from $deb: $(cat "$work/plan")"
step "apt-get install" timeout 300 env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=120 "$deb"

dpkg -L tavelira | grep -vxF /. | sort >"$work/files"
[ -s "$work/files" ] || fail "dpkg -L lists nothing for tavelira"
owned() { grep -qxF "$1" "$work/files"; }

# The Debian games places: nothing elsewhere, nothing missing.
places='^/usr/games/tavelira$|^/usr/lib/tavelira/|^/usr/share/(tavelira|doc/tavelira|lintian/overrides)/|^/usr/share/(applications|metainfo)/io\.github\.tavelira\.Tavelira\.|^/usr/share/icons/hicolor/[^/]+/apps/tavelira\.|^/usr/share/man/man6/tavelira\.6\.gz$'
while read -r file; do
  [ -d "$file" ] && [ ! -L "$file" ] && continue
  [[ $file =~ $places ]] || fail "the package installs $file, out of the game's places"
done <"$work/files"
for file in /usr/games/tavelira /usr/lib/tavelira/tavelira /usr/share/man/man6/tavelira.6.gz \
            /usr/share/doc/tavelira/copyright /usr/share/icons/hicolor/scalable/apps/tavelira.svg; do
  owned "$file" || fail "the package has no $file"
done
check_game_files /usr/games/tavelira /usr/lib/tavelira/tavelira /usr/share/tavelira

# Every library the program needs comes with a package the game depends on.
depends=$(dpkg-query -W -f='${Depends}' tavelira | tr ',|' '\n\n' | sed 's/(.*//; s/ //g')
ldd /usr/lib/tavelira/tavelira >"$work/ldd"
while read -r library; do
  case $library in ld-linux*) continue ;; esac # the dynamic loader, part of libc6 like the C library
  path=$(awk -v name="$library" '$1 == name { print $3 }' "$work/ldd")
  [ -f "$path" ] || fail "$library is not found: $(cat "$work/ldd")"
  owners=$(dpkg-query -S "*/$(basename "$(dirname "$path")")/$library") || fail "no package holds $path"
  package=${owners%%:*}
  grep -qxF "$package" <<<"$depends" || fail "$library comes with $package, which the package does not depend on"
done < <(objdump -p /usr/lib/tavelira/tavelira | sed -n 's/^ *NEEDED *//p')

# The installed menu files, checked together as one tree for AppStream.
mkdir "$work/tree"
while read -r file; do
  if [ -f "$file" ]; then cp --parents -P "$file" "$work/tree"; fi
done <"$work/files"
check_menu_entry /usr/share "$work/tree"

# --- a player's start from the menu ----------------------------------------------

# The menu finds the entry's command on an ordinary player's PATH.
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
[ "$(PATH=$player_path command -v "$(entry Exec)")" = /usr/games/tavelira ] ||
  fail "the menu entry's command $(entry Exec) is not the launcher /usr/games/tavelira"
home=$work/data/tavelira
make_player_folder "$home"
start_from_menu /usr/lib/tavelira/tavelira /usr/share/tavelira "$home" "$player_path"

# --- purge -----------------------------------------------------------------------

step "apt-get purge" timeout 300 env DEBIAN_FRONTEND=noninteractive \
  apt-get purge -y -o DPkg::Lock::Timeout=120 "${installed[@]}"
installed=()
! on_machine || fail "tavelira is still on the machine after the purge"
# What stays is a folder that other packages install into.
while read -r file; do
  [ -e "$file" ] || [ -L "$file" ] || continue
  [ -d "$file" ] && [ ! -L "$file" ] && dpkg-query -S "$file" >/dev/null 2>&1 || fail "the purge left $file"
done <"$work/files"
check_player_folder "$home"

echo "test-package: built, lintian clean, installed, started from the menu entry, purged; the player's folder stays"
