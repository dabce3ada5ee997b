#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a release of the tree as it is, committed or not, with
# tools/release.sh in a throwaway repository (tagged there only): the source
# tarball, reproducible, the Debian source package and the binary package
# built from it, their checksums. Installs the package with apt-get, checks
# the installed files, runs its autopkgtest (autopkgtest's null runner, on
# this machine), starts the installed game from its menu entry under Xvfb
# with a temporary XDG_DATA_HOME and without HOME, and purges the package
# again: nothing of it may be left, and the player's hall of fame must stay.
# The package, and whatever apt-get installed along with it, is purged on any
# exit.
#
# Needs root; skipped (77) without it, without apt-get and dpkg, or outside a
# git checkout.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/desktop/check-installed.sh"

skip() {
  echo "test-package: skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null && command -v dpkg-query >/dev/null || skip "no apt-get and dpkg here"
[ -e "$source_dir/.git" ] || skip "a release is made from a git checkout"
need_tools git dpkg-buildpackage dh lintian autopkgtest setpriv flock objdump Xvfb xdotool desktop-file-validate \
  appstreamcli identify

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

# --- release -------------------------------------------------------------------

repo=$work/repo
mkdir "$repo"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
  tar -C "$source_dir" -c --ignore-failed-read --null --verbatim-files-from --files-from=- 2>/dev/null | tar -C "$repo" -x
version=$(sed -n 's/^project(Tavelira VERSION \([^ )]*\).*/\1/p' "$repo/CMakeLists.txt")
# The Windows builds are slow and tested on their own: a stand-in for
# tools/windows.sh (given a folder to fill) shows that the release takes them.
windows=("tavelira-$version-windows-x64.zip" "tavelira-$version-setup.exe")
printf '%s\n' '#!/bin/sh' '[ -d "$1" ] || exit 1' "for file in ${windows[*]}; do echo stand-in >\"\$1/\$file\"; done" \
  >"$repo/tools/windows.sh"
export GIT_AUTHOR_NAME=test-package GIT_AUTHOR_EMAIL=test-package@tavelira.invalid
export GIT_COMMITTER_NAME=$GIT_AUTHOR_NAME GIT_COMMITTER_EMAIL=$GIT_AUTHOR_EMAIL
step "committing the tree" sh -c "git -C '$repo' init -q && git -C '$repo' add -A && git -C '$repo' commit -q -m 'The tree under test'"
release=$work/release
step "tools/release.sh" timeout 1200 bash "$repo/tools/release.sh" "$version" "$release"

[ "$(git -C "$repo" cat-file -t "v$version")" = tag ] || fail "tools/release.sh made no annotated tag v$version"
debian_version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
tarball=$release/tavelira-$version.tar.xz
dsc=$release/tavelira_$debian_version.dsc
deb=$(echo "$release"/tavelira_"$debian_version"_*.deb)
for file in "$tarball" "$release/tavelira_$version.orig.tar.xz" "$dsc" "$deb" "${windows[@]/#/$release/}"; do
  [ -f "$file" ] || fail "tools/release.sh made no $(basename "$file")"
done
(cd "$release" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the release's files"
[ "$(sed 's/^[0-9a-f]*  //' "$release/SHA256SUMS")" = "$(cd "$release" && export LC_ALL=C &&
  for file in *; do [ "$file" = SHA256SUMS ] || echo "$file"; done)" ] ||
  fail "SHA256SUMS does not list every file of the release"
cmp -s "$tarball" "$release/tavelira_$version.orig.tar.xz" || fail "the orig tarball is not the source tarball"

# The tarball: one folder, no debian/, everything owned by 0/0; made again
# from another clone, checked out under another umask, it is the same.
tar -tvJf "$tarball" >"$work/tarball"
! grep -v "^[^ ]* 0/0 .* tavelira-$version/" "$work/tarball" || fail "the entries above are out of place or not owned by 0/0"
! grep " tavelira-$version/debian/" "$work/tarball" || fail "the source tarball holds debian/"
(umask 077 && git clone -q --branch "v$version" "$repo" "$work/again" 2>/dev/null)
bash "$work/again/tools/tarball.sh" "$version" "$work/again.tar.xz"
cmp -s "$tarball" "$work/again.tar.xz" || fail "the source tarball made from another clone differs"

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
places='^/usr/games/tavelira$|^/usr/lib/tavelira/|^/usr/share/(games/tavelira|doc/tavelira|lintian/overrides)/|^/usr/share/(applications|metainfo)/io\.github\.tavelira\.Tavelira\.|^/usr/share/icons/hicolor/[^/]+/apps/tavelira\.|^/usr/share/man/man6/tavelira\.6\.gz$'
while read -r file; do
  [ -d "$file" ] && [ ! -L "$file" ] && continue
  [[ $file =~ $places ]] || fail "the package installs $file, out of the game's places"
done <"$work/files"
for file in /usr/games/tavelira /usr/lib/tavelira/tavelira /usr/share/man/man6/tavelira.6.gz \
            /usr/share/doc/tavelira/copyright /usr/share/icons/hicolor/scalable/apps/tavelira.svg; do
  owned "$file" || fail "the package has no $file"
done
check_game_files /usr/games/tavelira /usr/lib/tavelira/tavelira /usr/share/games/tavelira
check_without_home /usr/games/tavelira

# The autopkgtest, with the dependencies the tests install already here:
# autopkgtest would leave any it installed on the machine.
awk '/^Depends:/ { on = 1; sub(/^Depends:/, ""); print; next } on && /^[ \t]/ { print; next } { on = 0 }' \
  "$repo/debian/tests/control" | tr ',' '\n' | sed 's/[[:space:]]//g; /^$/d; /^tavelira$/d' >"$work/test-depends"
while read -r package; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    fail "the autopkgtest needs $package: run tools/install-deps.sh --tests"
done <"$work/test-depends"
step autopkgtest timeout 600 autopkgtest --no-built-binaries "$dsc" "$deb" -o "$work/autopkgtest" -- null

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
start_from_menu /usr/lib/tavelira/tavelira /usr/share/games/tavelira "$home" "$player_path"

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

echo "test-package: released, lintian clean, installed, autopkgtest passed, started from the menu entry, purged; the player's folder stays"
