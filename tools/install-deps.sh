#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, what building, running and testing the game needs.
# Installs only what is missing, so a second run costs nothing.
#
# usage: install-deps.sh                   what building and playing need
#        install-deps.sh --tests           and what the tests need
#        install-deps.sh --windows         and what cross-building for Windows and
#                                          testing it under Wine need, with apt's
#                                          source lines for Debian's own sources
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
  --tests) packages+=(xvfb openbox xdotool xclip x11-utils imagemagick fonts-dejavu-core faketime clang libclang-rt-14-dev espeak-ng sox ffmpeg python3 desktop-file-utils appstream debhelper lintian autopkgtest clang-format-14 dbus-daemon at-spi2-core python3-pyatspi orca weston xwayland) ;;
  --windows) packages+=(mingw-w64 ninja-build wine64 nsis dpkg-dev zip unzip xvfb openbox xdotool x11-utils imagemagick) ;;
  --only) shift; packages=("$@") ;;
esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"; }

# The Windows toolchain is built from Debian's source packages: source lines
# beside the machine's binary ones, the same mirrors, suites and keys.
deb_src=/etc/apt/sources.list.d/tavelira-deb-src.sources
if [ "${1:-}" = --windows ] && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list; then
  sed 's/^Types: *deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$deb_src" >/dev/null
  apt_get update
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
