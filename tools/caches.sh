# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tools that keep what they build once outside the tree (the
# toolchains, the fresh Debian root): cache_folder NAME prints the folder for
# it, /var/cache/NAME as root, else $XDG_CACHE_HOME/NAME (~/.cache/NAME),
# which an ordinary user may write.
# shellcheck shell=bash

cache_folder() { # name
  if [ "$(id -u)" -eq 0 ]; then
    echo "/var/cache/$1"
    return
  fi
  case ${XDG_CACHE_HOME:-} in
    /*) echo "$XDG_CACHE_HOME/$1" ;;
    *) echo "${HOME:?HOME is not set, so there is no cache folder: set HOME or XDG_CACHE_HOME}/.cache/$1" ;;
  esac
}
