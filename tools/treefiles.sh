# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks of the tree: tree_files lists, from the tree's root,
# the files whose paths match the given git pathspecs ('*' matching across
# folders): those git tracks, or in an unpacked tarball every file outside
# the build folders. It fails, saying why, when it can list none: a checkout
# without git, or a .git that git cannot read.
# shellcheck shell=bash

tree_files() { # pattern...
  local listed
  if [ -e .git ]; then
    command -v git >/dev/null || { echo "git is missing, so the files of this checkout cannot be listed (apt-get install git)" >&2; return 1; }
    listed=$(git ls-files --deduplicate -- "$@") || { echo "git cannot list the files of $PWD" >&2; return 1; }
  else
    listed=$(tarball_files "$@")
  fi
  [ -n "$listed" ] || { echo "no file of $PWD matches $*" >&2; return 1; }
  printf '%s\n' "$listed"
}

tarball_files() { # pattern...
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
