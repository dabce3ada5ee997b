#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, what building, running and testing the game needs.
# Installs only what is missing, so a second run costs nothing. Not as root it
# installs through sudo; without sudo it says what to run as root and fails.
#
# usage: install-deps.sh                   what building and playing need
#        install-deps.sh --tests           and what the tests need
#        install-deps.sh --windows         and what cross-building for Windows and
#                                          testing it under Wine need, with apt's
#                                          source lines for Debian's own sources
#        install-deps.sh --web             and what building for the browser and
#                                          playing it in Chromium need, with the
#                                          same source lines
#        install-deps.sh --only PACKAGE... only these
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  libsdl2-dev
  libjpeg-dev
  fonts-liberation2
  qt6-translations-l10n
)
case ${1:-} in
  --tests) packages+=(git xvfb openbox xdotool xclip x11-utils imagemagick fonts-dejavu-core fonts-dejavu-extra faketime clang libclang-rt-14-dev espeak-ng sox ffmpeg python3 desktop-file-utils appstream debhelper lintian autopkgtest clang-format-14 dbus-daemon at-spi2-core python3-pyatspi orca weston xwayland debootstrap) ;;
  --windows) packages+=(mingw-w64 ninja-build wine64 nsis dpkg-dev zip unzip xvfb openbox xdotool x11-utils imagemagick) ;;
  # npm comes with Debian's nodejs as a package of its own, inside other builds of node.
  --web) packages+=(emscripten ninja-build dpkg-dev chromium brotli python3 imagemagick)
    command -v npm >/dev/null || packages+=(nodejs npm) ;;
  --only) shift; packages=("$@") ;;
esac

# apt waits for dpkg's lock (DPkg::Lock::Timeout below) but not for those of
# its lists and downloads: the project's installs, which the test stages start
# side by side, wait here for each other, and then see what the others installed.
lock=/run/lock/tavelira-install-deps.lock
{ exec 8>>"$lock"; } 2>/dev/null || { exec 8<"$lock"; } 2>/dev/null || exec 8</dev/null
flock 8

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null && sudo=(sudo)
fi
as_root() { # why, what root runs instead, command: through sudo, or said once and failed without it
  local why=$1 instead=$2
  shift 2
  [ "$(id -u)" -eq 0 ] || [ ${#sudo[@]} -gt 0 ] || {
    echo "install-deps: $why, and there is no sudo; as root, run: $instead" >&2
    exit 1
  }
  "${sudo[@]}" "$@"
}

# The Windows toolchain is built from Debian's source packages: source lines
# beside the machine's binary ones for this release, the same mirrors, suites,
# components and keys, from either format of apt's sources.
apt_dir=${TAVELIRA_APT_DIR:-/etc/apt} # another folder for the tests
# The source files of either format that are there, for cat.
apt_files() { # pattern...
  local file
  for file in "$@"; do [ -f "$file" ] && echo "$file"; done
  return 0
}
sources_lines() { # one-line entries: "deb [options] uri suite component..."
  local codename=$1
  apt_files "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*.list | xargs -r -d '\n' cat |
    awk -v codename="$codename" '$1 == "deb" {
        entry = $0; sub(/\[[^]]*\]/, "", entry); split(entry, field) # deb uri suite ...
        if (field[3] ~ "^" codename "(-|$)") { sub(/^[[:space:]]*deb[[:space:]]/, "deb-src "); print }
      }'
}
sources_stanzas() { # deb822 stanzas: "Types: deb", "Suites: ...", ...
  local codename=$1
  apt_files "$apt_dir"/sources.list.d/*.sources | xargs -r -d '\n' cat |
    awk -v codename="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        n = split($0, line, "\n"); deb = 0; ours = 0; enabled = 1
        for (j = 1; j <= n; j++) {
          if (line[j] ~ /^Types:/ && (" " line[j] " ") ~ / deb /) deb = j
          if (line[j] ~ /^Suites:/ && line[j] ~ "[[:space:]]" codename "(-|[[:space:]]|$)") ours = 1
          if (tolower(line[j]) ~ /^enabled:[[:space:]]*no/) enabled = 0
        }
        if (!deb || !ours || !enabled) next
        line[deb] = "Types: deb-src"
        out = ""
        for (j = 1; j <= n; j++) out = out line[j] "\n"
        printf "%s\n", out
      }'
}
has_deb_src() {
  grep -hqsE '^[[:space:]]*deb-src[[:space:]]' "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*.list ||
    grep -hqsiE '^Types:(.*[[:space:]])?deb-src([[:space:]]|$)' "$apt_dir"/sources.list.d/*.sources
}
add_deb_src() {
  local codename lines stanzas
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  lines=$(sources_lines "$codename")
  stanzas=$(sources_stanzas "$codename")
  [ -n "$lines$stanzas" ] || {
    echo "install-deps: apt's sources name no Debian $codename mirror to take source lines from" >&2
    exit 1
  }
  local list=$apt_dir/sources.list.d/tavelira-deb-src.list sources=$apt_dir/sources.list.d/tavelira-deb-src.sources
  # Written whole or not at all, and taken away again when apt cannot use them.
  as_root "apt has no source lines for Debian's own sources" "bash $0 --windows" bash -c '
    set -e
    write() { [ -n "$2" ] || return 0; printf "%s\n" "$2" >"$1.new"; chmod 644 "$1.new"; mv "$1.new" "$1"; }
    trap "rm -f \"$1.new\" \"$2.new\"" EXIT
    write "$1" "$3"
    write "$2" "$4"
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update || { rm -f "$1" "$2"; exit 1; }
  ' add-deb-src "$list" "$sources" "$lines" "$stanzas"
}
if { [ "${1:-}" = --windows ] || [ "${1:-}" = --web ]; } && ! has_deb_src; then
  add_deb_src
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Other users' installs hold dpkg's lock for a while: apt waits for it.
apt_get() {
  as_root "packages are missing" "apt-get update && apt-get install --no-install-recommends ${missing[*]}" \
    env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"
}
apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
