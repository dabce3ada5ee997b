#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A newcomer's machine: a clean Debian 12 root as debootstrap makes it (no
# locale, no sudo, no git), with the apt sources Debian's installer writes
# (one-line sources.list: the release, its updates and security suites; the
# shipped media are made with those suites' tools), this tree cloned into it,
# and there, as root with no locale, the README's two set-up steps as far as a
# machine without a screen goes: what tools/play.sh installs, then
# tools/test.sh --newcomer (what it installs, and the checks likeliest to meet
# a missing package or locale).
#
# The root is made once per state of the mirror and kept as a tarball in the
# cache (tools/caches.sh: /var/cache/tavelira-fresh-debian), keyed by the
# mirror's Release file and the sources written into it; each run unpacks it
# afresh. The packages apt fetches are kept there too and linked into the
# next root, so a second run downloads only apt's lists. The root's /proc, /sys, /dev, /dev/pts and
# /dev/shm are mounted in a mount namespace of its own: they go with the run's
# last process, however it ends.
#
# usage: fresh-debian.sh                 the newcomer's steps in a fresh root
#        fresh-debian.sh --root FOLDER   a fresh root unpacked into FOLDER, nothing run
#        fresh-debian.sh --run FOLDER COMMAND...
#                                        COMMAND run by bash in the root FOLDER,
#                                        as its root, with no locale
# Needs root (debootstrap, chroot, mounts): skipped without it. JOBS the
# parallel jobs; DEBIAN_MIRROR and DEBIAN_SECURITY_MIRROR other mirrors;
# TAVELIRA_FRESH_DEBIAN_CACHE another cache, as the toolchains' scripts take.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
security_mirror=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
suite=bookworm

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian: skipped: making and entering a Debian root needs root"
  exit 0
fi
source "$here/tools/caches.sh"
cache=${TAVELIRA_FRESH_DEBIAN_CACHE:-$(cache_folder tavelira-fresh-debian)}
mkdir -p "$cache/archives"

# The sources Debian's installer writes: the release with its updates and
# security suites, one line each.
sources_list=$(printf 'deb %s %s main\n' "$mirror" "$suite" "$mirror" "$suite-updates" "$security_mirror" "$suite-security")

base_tarball() { # prints the tarball of the clean root, made when the mirror or the recipe has moved on
  local release key tarball
  command -v debootstrap >/dev/null || bash "$here/tools/install-deps.sh" --only debootstrap >&2
  release=$(wget -qO- "$mirror/dists/$suite/Release") || { echo "fresh-debian: no Release file at $mirror/dists/$suite" >&2; return 1; }
  key=$(printf '%s\n%s\n' "$release" "$sources_list" | sha256sum | cut -c1-16)
  tarball=$cache/$suite-$key.tar
  (
    flock 9
    if [ ! -f "$tarball" ]; then
      local made
      made=$(mktemp -d "$cache/root.XXXXXX")
      chmod 755 "$made" # the root's own /
      # shellcheck disable=SC2064 # the folder is known now
      trap "rm -rf '$made' '$made.log'" EXIT
      echo "fresh-debian: debootstrap $suite from $mirror" >&2
      debootstrap "$suite" "$made" "$mirror" >"$made.log" 2>&1 || { cat "$made.log" >&2; exit 1; }
      echo "$sources_list" >"$made/etc/apt/sources.list"
      tar -C "$made" -cf "$tarball.new" . && mv "$tarball.new" "$tarball"
      # An older state of the mirror is not wanted again.
      find "$cache" -maxdepth 1 -name "$suite-*.tar" ! -name "${tarball##*/}" -delete
    fi
  ) 9>"$cache/.lock" || return 1
  echo "$tarball"
}

unpack_root() { # folder: a fresh root with this tree, as git keeps it and as it is now, in /src
  local root=$1 tarball
  tarball=$(base_tarball)
  mkdir -p "$root"
  tar -C "$root" -xf "$tarball"
  git clone -q --no-hardlinks "$here" "$root/src"
  git -C "$here" ls-files -z --cached --others --exclude-standard |
    (cd "$here" && xargs -0 -r ls -d -- 2>/dev/null || true) |
    tar -C "$here" --no-recursion -T - -cf - | tar -C "$root/src" -xf -
}

share_packages() { # from to: apt's downloaded packages, linked where they can be, else copied
  find "$1" -maxdepth 1 -name '*.deb' -exec cp -l -n -t "$2" {} + 2>/dev/null ||
    find "$1" -maxdepth 1 -name '*.deb' -exec cp -n -t "$2" {} +
}

run_in_root() { # folder, command: in a mount namespace of its own
  local root=$1 status=0
  shift
  # Each root downloads into its own folder (apt locks it), from and into the cache.
  share_packages "$cache/archives" "$root/var/cache/apt/archives"
  # Inside another such root (this script's own stage, run there), / is no
  # mount point and cannot be made private: its mounts are already the outer
  # run's namespace's alone.
  local propagation=unchanged
  if mountpoint -q /; then propagation=private; fi
  unshare --mount --propagation "$propagation" bash -c '
    set -e
    root=$1
    shift
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    exec chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root TERM=dumb JOBS="$JOBS" bash -c "$*"
  ' fresh-debian "$root" "$@" || status=$?
  share_packages "$root/var/cache/apt/archives" "$cache/archives"
  return $status
}

case ${1:-} in
  --root)
    unpack_root "$2"
    echo "fresh-debian: a clean $suite root in $2, this tree in $2/src"
    exit 0
    ;;
  --run)
    root=$2
    shift 2
    JOBS=$jobs run_in_root "$root" "$@"
    exit
    ;;
esac

work=$(mktemp -d /var/tmp/fresh-debian.XXXXXX)
# The mounts are the namespace's alone; a root still showing one is left as it is.
trap 'if grep -qF " $work/" /proc/self/mountinfo; then echo "fresh-debian: $work still has mounts, left" >&2; else rm -rf "$work"; fi' EXIT
unpack_root "$work/root"
started=$SECONDS
JOBS=$jobs run_in_root "$work/root" 'cd /src && bash tools/install-deps.sh && bash tools/test.sh --newcomer'
echo "fresh-debian: a newcomer's install and checks passed in $((SECONDS - started)) s at $jobs jobs"
