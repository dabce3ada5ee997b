#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/install-deps.sh --windows gives apt source lines for Debian's own
# sources, from either format of apt's sources, in a folder of the test's own
# (TAVELIRA_APT_DIR) with apt-get, dpkg-query and sudo standing in: the lines
# of this release's suites turned into deb-src, those of other suites left
# out, nothing written where source lines are there already, and nothing left
# when apt cannot use them or there is nothing to take them from.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
failed=0

mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$TAVELIRA_APT_DIR/../apt.log"
case " $* " in *" update "*) [ -z "${APT_UPDATE_FAILS:-}" ] || exit 100 ;; esac
STUB
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

one_line="deb http://deb.debian.org/debian $codename main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $codename-security main contrib
# deb http://deb.debian.org/debian $codename-backports main
deb [signed-by=/usr/share/keyrings/cloud.gpg] https://packages.cloud.google.com/apt cloud-sdk-$codename main"
one_line_src="deb-src http://deb.debian.org/debian $codename main
deb-src [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $codename-security main contrib"
deb822="Types: deb
# a mirror's note
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: https://deb.nodesource.com/node_20.x
Suites: nodistro
Components: main

Types: deb
URIs: http://deb.debian.org/debian
Suites: $codename-backports
Components: main
Enabled: no"
deb822_src="Types: deb-src
# a mirror's note
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"

# case NAME STATUS LIST SOURCES UPDATE [FILE TEXT]...: the machine's source
# files (FILE under the apt folder, TEXT its lines) and what must follow: the
# exit status, the tavelira-deb-src.list and .sources written ("" for none)
# and whether apt's lists were updated.
case_() {
  local name=$1 status=$2 list=$3 sources=$4 update=$5 got=0
  shift 5
  rm -rf "$work/apt" "$work/apt.log"
  mkdir -p "$work/apt/sources.list.d"
  while [ $# -gt 0 ]; do
    printf '%s\n' "$2" >"$work/apt/$1"
    shift 2
  done
  PATH=$work/bin:$PATH TAVELIRA_APT_DIR=$work/apt bash "$here/tools/install-deps.sh" --windows \
    >"$work/out" 2>&1 || got=$?
  local problems=()
  [ $got -eq "$status" ] || problems+=("exit status $got, not $status: $(cat "$work/out")")
  for kind in list sources; do
    local file=$work/apt/sources.list.d/tavelira-deb-src.$kind want
    [ $kind = list ] && want=$list || want=$sources
    if [ -z "$want" ]; then
      [ ! -e "$file" ] || problems+=("wrote tavelira-deb-src.$kind: $(cat "$file")")
    else
      [ "$(cat "$file" 2>/dev/null)" = "$want" ] || problems+=("tavelira-deb-src.$kind is: $(cat "$file" 2>&1)")
    fi
  done
  ls "$work/apt/sources.list.d" | grep -q '\.new$' && problems+=("left a half-written file")
  local updated=no
  grep -q ' update' "$work/apt.log" 2>/dev/null && updated=yes
  [ $updated = "$update" ] || problems+=("apt's lists updated: $updated, not $update")
  if [ ${#problems[@]} -gt 0 ]; then
    echo "deb-src: $name:"
    printf '  %s\n' "${problems[@]}"
    failed=$((failed + 1))
  fi
}

case_ "one-line sources.list" 0 "$one_line_src" "" yes sources.list "$one_line"
case_ "deb822 sources" 0 "" "$deb822_src" yes sources.list.d/debian.sources "$deb822"
case_ "both formats" 0 "$one_line_src" "$deb822_src" yes \
  sources.list "$one_line" sources.list.d/debian.sources "$deb822"
case_ "one-line deb-src there" 0 "" "" no \
  sources.list "$one_line"$'\n'"deb-src http://deb.debian.org/debian $codename main"
case_ "deb822 deb-src there" 0 "" "" no \
  sources.list.d/debian.sources "${deb822/Types: deb/Types: deb deb-src}"
APT_UPDATE_FAILS=1 case_ "apt cannot use the lines" 1 "" "" yes sources.list "$one_line"
case_ "no Debian sources" 1 "" "" no sources.list.d/other.list "deb https://packages.cloud.google.com/apt cloud-sdk-$codename main"

[ $failed -eq 0 ] && echo "deb-src: every case passed"
exit $failed
