#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Debian packaging agrees with the project: the version of
# NEWS's newest release, of debian/changelog's top entry (without its Debian
# revision) and of the metainfo's newest release are the project's version;
# every release in NEWS is in the metainfo, with its date, in the same order;
# and debian/control builds with what tools/install-deps.sh installs.
#
# usage: check-sources.sh PROJECT_VERSION
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
version=$1
failed=0
mismatch() {
  echo "check-sources: $*" >&2
  failed=1
}

changelog=$(sed -n '1s/^tavelira (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
upstream=${changelog#*:}
upstream=${upstream%-*}
[ "$upstream" = "$version" ] ||
  mismatch "debian/changelog's top entry is version '$changelog', the project's version is $version"

# "VERSION DATE", one a line, the newest first.
news=$(sed -n 's/^Тавелира \([^ ]*\) (\([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\))$/\1 \2/p' "$source_dir/NEWS")
releases=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' \
  "$source_dir/desktop/io.github.tavelira.Tavelira.metainfo.xml")
[ "${news%% *}" = "$version" ] ||
  mismatch "NEWS's newest release is '${news%% *}', the project's version is $version"
[ "${releases%% *}" = "$version" ] ||
  mismatch "the metainfo's newest release is '${releases%% *}', the project's version is $version"
[ "$news" = "$releases" ] ||
  mismatch "the metainfo's releases ($(echo $releases)) are not NEWS's ($(echo $news))"

# A control field's dependencies, one a line, each a list of alternatives
# without versions: "a b" for "a (>= 1) | b".
field() {
  sed -n "/^$1:/,/^[^ ]/p" "$source_dir/debian/control" | sed "1s/^$1://; 2,\${/^[^ ]/d}" |
    tr ',' '\n' | sed 's/([^)]*)//g; s/|/ /g; s/[[:space:]]\+/ /g; s/^ //; s/ $//; /^$/d'
}
build_depends=$(field Build-Depends | grep -v '^debhelper-compat$')
depends=$(field Depends)
# The packages of install-deps.sh's first list: building and playing.
installs=$(sed -n '/^packages=($/,/^)$/p' "$source_dir/tools/install-deps.sh" | sed '1d; $d' |
  tr ' ' '\n' | sed '/^$/d' | sort -u)
[ -n "$installs" ] && [ -n "$build_depends" ] || mismatch "no package list read from tools/install-deps.sh or debian/control"

# build-essential, which every Debian build has, brings the compiler and make;
# the fonts are needed at play.
named=$(printf '%s\n%s\n' "$build_depends" "$depends" | tr ' ' '\n')
for p in $installs; do
  case $p in build-essential) continue ;; esac
  grep -qxF -- "$p" <<<"$named" ||
    mismatch "tools/install-deps.sh installs $p, which debian/control neither builds with nor depends on"
done
while read -r alternatives; do
  for p in $alternatives; do grep -qxF -- "$p" <<<"$installs" && continue 2; done
  mismatch "debian/control builds with $alternatives, none of which tools/install-deps.sh installs"
done <<<"$build_depends"

[ $failed -eq 0 ] && echo "check-sources: version $version, debian/control and tools/install-deps.sh agree"
exit $failed
