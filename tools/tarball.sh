#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the game's source tarball, tavelira-VERSION/ and in it the files of
# the tree that git keeps or would keep (what .gitignore does not name),
# committed or not, without debian/. The same files make the same bytes: in
# name order, owned by 0/0, with the modes git keeps whatever the checkout's
# umask, dated by the last commit, compressed by xz on one thread.
# Needs a git checkout; fails if it cannot list or read the files.
#
# usage: tarball.sh VERSION FILE   writes the tarball FILE (.tar.xz)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
version=$1
file=$2

list=$(mktemp)
trap 'rm -f "$list"' EXIT
# A file deleted but not yet committed is left out.
git -C "$here" ls-files -z --cached --others --exclude-standard -- . ':(exclude)debian' | LC_ALL=C sort -zu |
  while IFS= read -r -d '' path; do
    if [ -e "$here/$path" ] || [ -L "$here/$path" ]; then printf '%s\0' "$path"; fi
  done >"$list"

tar -C "$here" -c --sort=name --format=gnu --mtime="@$(git -C "$here" log -1 --format=%ct)" \
  --owner=0 --group=0 --numeric-owner --mode=u+w,go-w,a+rX --transform="s,^,tavelira-$version/," \
  --no-recursion --null --verbatim-files-from --files-from="$list" |
  xz -T1 -c >"$file"
