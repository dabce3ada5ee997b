#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, what building, running and testing the game needs.
# Installs only what is missing, so a second run costs nothing.
#
# usage: install-deps.sh                   what building and playing need
#        install-deps.sh --tests           and what the tests need
#        install-deps.sh --only PACKAGE... only these
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  libsdl2-dev
  libjpeg-dev
  fonts-liberation2
  qt6-translations-l10n
)
case ${1:-} in
  --tests) packages+=(xvfb openbox xdotool xclip x11-utils imagemagick fonts-dejavu-core faketime clang libclang-rt-14-dev espeak-ng sox ffmpeg python3 desktop-file-utils appstream debhelper lintian autopkgtest clang-format-14 dbus-daemon at-spi2-core python3-pyatspi) ;;
  --only) shift; packages=("$@") ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
