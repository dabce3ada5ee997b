#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game's Debian packages the way a distribution does, out of the
# files of the tree that git keeps or would keep (what .gitignore does not
# name), committed or not:
#   tavelira_<upstream>.orig.tar.xz   the source tarball, without debian/
#                                     (tools/tarball.sh)
#   tavelira_<version>.dsc            the source package (3.0 quilt) made from
#   tavelira_<version>.debian.tar.xz  that tarball and debian/
#   tavelira_<version>_<arch>.deb     built from the source package, unpacked
#                                     afresh, running the QtTest programs
# with their .changes and .buildinfo, and checks the source and the binary
# .changes with lintian (every tag shown), failing on any error or warning.
# Installs the packaging tools and the build dependencies that are missing.
# Fails, with lintian's or the build's own report, if any step fails.
#
# usage: package.sh [OUTPUT_DIR]   puts the files into OUTPUT_DIR (default: the current folder)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-.}" && pwd)

bash "$here/tools/install-deps.sh" --only dpkg-dev debhelper lintian git xz-utils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
upstream=${version#*:}
upstream=${upstream%-*}
source=$work/tavelira-$upstream

bash "$here/tools/tarball.sh" "$upstream" "$work/tavelira_$upstream.orig.tar.xz"
tar -C "$work" -xf "$work/tavelira_$upstream.orig.tar.xz"
git -C "$here" ls-files -z --cached --others --exclude-standard -- debian >"$work/debian-files"
tar -C "$here" -c --null --verbatim-files-from --files-from="$work/debian-files" | tar -C "$source" -x

if ! (cd "$source" && dpkg-checkbuilddeps >/dev/null 2>&1); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Waiting for apt's lock, which another install (a test stage, a user) may hold.
  $sudo apt-get -o DPkg::Lock::Timeout=900 update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 build-dep -y --no-install-recommends "$source"
fi

# A player's package: its debug symbols would only be thrown away.
read -ra options <<<"${DEB_BUILD_OPTIONS:-}"
[[ " ${options[*]} " == *" parallel="* ]] || options+=("parallel=$(nproc)")
options+=(noautodbgsym)
export DEB_BUILD_OPTIONS="${options[*]}"

(cd "$source" && dpkg-buildpackage -us -uc -S)
mkdir "$work/binary"
dpkg-source -x "$work/tavelira_$version.dsc" "$work/binary/tavelira-$upstream"
(cd "$work/binary/tavelira-$upstream" && dpkg-buildpackage -us -uc -b)

# The game's developers build it for their players; it is not uploaded to
# Debian, so there is no ITP bug for the first release's entry to close.
# (An override would be unused from the second release on.)
lintian --allow-root -EvIL +pedantic --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
  "$work/tavelira_${version}_source.changes" "$work"/binary/tavelira_"$version"_*.changes

cp "$work/tavelira_$upstream.orig.tar.xz" "$work/tavelira_$version".{dsc,debian.tar.xz} \
  "$work/tavelira_${version}"_source.{changes,buildinfo} \
  "$work"/binary/tavelira_"$version"_*.{deb,changes,buildinfo} "$out/"
echo "package: $out/$(basename "$(echo "$work"/binary/tavelira_"$version"_*.deb)") and its source package"
