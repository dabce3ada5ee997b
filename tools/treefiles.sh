# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks of the tree: tree_files lists, from the tree's root,
# the files whose paths match the given git pathspecs ('*' matching across
# folders): those git tracks, or in an unpacked tarball every file outside
# the build folders.
# shellcheck shell=bash

tree_files() { # pattern...
  if [ -e .git ]; then
    git ls-files --deduplicate -- "$@"
    return
  fi
  local path pattern
  find . \( -path ./.git -o -path './build*' \) -prune -o -type f -print | sed 's|^\./||' | sort |
    while IFS= read -r path; do
      for pattern; do
        # shellcheck disable=SC2053 # the pattern is meant as one
        if [[ $path == $pattern ]]; then
          echo "$path"
          break
        fi
      done
    done
}
