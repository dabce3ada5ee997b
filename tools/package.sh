#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game's Debian package, tavelira_<version>_<arch>.deb, with
# dpkg-buildpackage out of a clean copy of the tree, and checks it with
# lintian, failing on any error or warning. Installs the packaging tools and
# the build dependencies that are missing.
#
# usage: package.sh [OUTPUT_DIR]   puts the .deb into OUTPUT_DIR (default: the current folder)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-.}" && pwd)

bash "$here/tools/install-deps.sh" --only dpkg-dev debhelper lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree without what building, playing and packaging leave in it (what
# .gitignore names), so no stale build reaches the package.
copy=$work/tavelira
mkdir "$copy"
tar -C "$here" --exclude-vcs --exclude='./build*' --exclude=./run --exclude=./out --exclude='./tavelira_*.deb' \
  --exclude='./obj-*' --exclude=./debian/tavelira --exclude=./debian/.debhelper --exclude=__pycache__ -c . |
  tar -C "$copy" -x

if ! (cd "$copy" && dpkg-checkbuilddeps >/dev/null 2>&1); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends "$copy"
fi

# A player's package: its debug symbols would only be thrown away.
options=${DEB_BUILD_OPTIONS:-}
[[ $options == *parallel=* ]] || options+=" parallel=$(nproc)"
export DEB_BUILD_OPTIONS="$options noautodbgsym"
(cd "$copy" && dpkg-buildpackage -us -uc -b)

changes=$(ls "$work"/tavelira_*.changes)
lintian --allow-root --display-info --fail-on error,warning "$changes"

deb=$(ls "$work"/tavelira_*.deb)
cp "$deb" "$out/"
echo "package: $out/$(basename "$deb")"
