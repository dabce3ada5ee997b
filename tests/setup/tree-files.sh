#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layout and licence checks fail, saying why, when they cannot list the
# tree's files, rather than passing over none: a checkout without git, a .git
# that git cannot read. An unpacked tarball (no .git) is listed from its files.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A tree of the checks and one source, and a PATH with every tool but git.
mkdir -p "$work/tree/tools" "$work/nogit"
cp "$here"/tools/{check-format,spdx,treefiles}.sh "$work/tree/tools/"
cp "$here/.clang-format" "$work/tree/"
printf '// SPDX-License-Identifier: GPL-3.0-or-later\nint main()\n{\n    return 0;\n}\n' >"$work/tree/main.cpp"
for tool in bash cat env find grep head mapfile sed sort dirname clang-format-14; do
  path=$(command -v "$tool") && [ -x "$path" ] && ln -sf "$path" "$work/nogit/$tool"
done

# case NAME STATUS SAYS PATH: the two checks run with PATH, each ending with
# STATUS and, when failing, its last line matching SAYS.
case_() {
  local name=$1 status=$2 says=$3 path=$4 check got
  for check in "check-format.sh" "spdx.sh --check"; do
    got=0
    (cd "$work/tree" && PATH=$path bash tools/$check) >"$work/out" 2>&1 || got=$?
    if [ $got -ne "$status" ] || ! tail -n 1 "$work/out" | grep -q -- "$says"; then
      echo "tree-files: $name: $check ended $got, not $status, saying: $(cat "$work/out")"
      failed=$((failed + 1))
    fi
  done
}

git -C "$work/tree" init -q
git -C "$work/tree" add tools main.cpp
case_ "a checkout without git" 1 "git is missing" "$work/nogit"
echo "gitdir: $work/nowhere" >"$work/tree/.git.file"
rm -rf "$work/tree/.git" && mv "$work/tree/.git.file" "$work/tree/.git"
case_ "a .git that git cannot read" 1 "git cannot list" "$PATH"
rm "$work/tree/.git"
case_ "an unpacked tarball" 0 "files" "$PATH"

[ $failed -eq 0 ] && echo "tree-files: every case passed"
exit $failed
