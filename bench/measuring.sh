# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: how they start a program and read what it
# printed ("name value" pairs on a line).

# Runs a program with the moment of its exec handed to it, to the microsecond.
launch() { ( export TAVELIRA_BENCH_EXEC=$EPOCHREALTIME; exec "$@" ); }

# field NAME FILE: the value after NAME on every line of FILE.
field() { awk -v name="$1" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }' "$2"; }

# spread NAME FILE: the median, least and greatest of that field.
spread() {
  field "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f %.1f %.1f\n", m, v[1], v[NR] }'
}
median() { spread "$@" | cut -d' ' -f1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
megabytes() { ratio "$1" 1024; }

# Gives the programs a font cache of their own in the folder $1: a program
# run under faketime elsewhere on the machine rewrites the system's cache with
# false dates, and every other program then scans the fonts again at start-up.
# The system's font configuration still applies.
use_own_font_cache() {
  mkdir -p "$1/fontcache"
  cat >"$1/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$1/fontcache</cachedir>
  <include>/etc/fonts/fonts.conf</include>
</fontconfig>
CONF
  export FONTCONFIG_FILE=$1/fonts.conf
  fc-cache --force >/dev/null 2>&1 || true # into the first cache folder: ours
}
