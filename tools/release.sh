#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes release VERSION of the game from the repository's HEAD. Checks that
# VERSION is the project's everywhere (project() in CMakeLists.txt, the
# newest entry of NEWS and its <release> in the metainfo, debian/changelog's
# top entry) and that nothing is left uncommitted; tags HEAD vVERSION (an
# annotated tag, in this repository only: nothing is pushed; a tag already
# there must be HEAD); and makes, out of a fresh clone of the tag, into one
# folder:
#   tavelira-VERSION.tar.xz            the source tarball (tools/tarball.sh)
#   tavelira_VERSION.orig.tar.xz, .dsc, .debian.tar.xz, _ARCH.deb,
#   .changes, .buildinfo               the Debian source package and the
#                                      binary built from it (tools/package.sh)
#   tavelira-VERSION-windows-x64.zip,
#   tavelira-VERSION-setup.exe         once tools/windows.sh makes them
#   SHA256SUMS                         of all of the above
# Fails before tagging if a check fails, and on the first step that fails.
#
# usage: release.sh VERSION [OUTPUT_DIR]   OUTPUT_DIR (default out/release-VERSION) must be new or empty
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
fail() {
  echo "release: $*" >&2
  exit 1
}
[ $# -ge 1 ] || fail "usage: release.sh VERSION [OUTPUT_DIR]"
version=$1
[[ $version =~ ^[0-9]+(\.[0-9]+)+$ ]] || fail "'$version' is not a version such as 1.0 or 1.2.3"

project=$(sed -n 's/^project(Tavelira VERSION \([^ )]*\).*/\1/p' "$here/CMakeLists.txt")
[ "$project" = "$version" ] || fail "project() in CMakeLists.txt gives version '$project', not $version"
bash "$here/tests/package/check-sources.sh" "$version" || fail "the version is not $version everywhere"
[ -z "$(git -C "$here" status --porcelain)" ] || fail "the tree has changes not committed: $(git -C "$here" status --short)"

mkdir -p "${2:-$here/out/release-$version}"
out=$(cd "${2:-$here/out/release-$version}" && pwd)
[ -z "$(ls -A "$out")" ] || fail "$out is not empty"

tag=v$version
if git -C "$here" rev-parse -q --verify "refs/tags/$tag" >/dev/null; then
  [ "$(git -C "$here" rev-parse "$tag^{commit}")" = "$(git -C "$here" rev-parse HEAD)" ] ||
    fail "the tag $tag is there already, on another commit than HEAD"
else
  git -C "$here" tag -a "$tag" -m "Тавелира $version"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/tavelira
git -c advice.detachedHead=false clone -q --branch "$tag" -- "$here" "$clone"

bash "$clone/tools/package.sh" "$out"
cp "$out/tavelira_$version.orig.tar.xz" "$out/tavelira-$version.tar.xz"

# The Windows builds come from their own script, given a folder to fill.
if [ -f "$clone/tools/windows.sh" ]; then
  mkdir "$work/windows"
  bash "$clone/tools/windows.sh" "$work/windows"
  cp "$work/windows/tavelira-$version-windows-x64.zip" "$work/windows/tavelira-$version-setup.exe" "$out/"
fi

(cd "$out" && export LC_ALL=C && sha256sum -- * >"$work/SHA256SUMS")
mv "$work/SHA256SUMS" "$out/"
echo "release: $tag made in $out:"
(cd "$out" && export LC_ALL=C && ls -l -- *)
