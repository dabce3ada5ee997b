#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the game's start-up goes before main: loading its shared libraries.
# Builds, in a temporary folder, a program that only reports when main was
# entered and its memory then, linked against Qt Widgets alone and against
# the game's own set of libraries (those bench_startup names as needed), and
# times both next to the bare window and the game's start-up program; then
# asks the dynamic loader (LD_DEBUG=statistics) what binding the two
# start-up programs took. Run by hand, after bench/run.sh's build.
#
#   bench/linkcost.sh [build folder] [runs]     (defaults: build-bench, 15)
#
# The platform is the environment's (offscreen unless QT_QPA_PLATFORM says).
set -euo pipefail
export LC_NUMERIC=C SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build-bench}" && pwd)
runs=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$source_dir/bench/measuring.sh"
use_own_font_cache "$work"
cd "$work"

cat >main.cpp <<'CPP'
#include "processstats.h"
#include <cstdio>
int main()
{
    std::printf("main-ms %.2f peak-rss-kb %ld shared-libraries %d\n", bench::msSinceProcessStart(),
                bench::peakRssKb(), bench::sharedLibraryCount());
}
CPP
game_set=$(readelf -d "$build/bench/bench_startup" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/-l:\1/p')
# --no-as-needed: the libraries are loaded although main calls none of them.
cxx() { g++ -O2 -std=c++20 -I"$source_dir/bench" main.cpp -o "$1" -Wl,--no-as-needed "${@:2}"; }
cxx qt $(pkg-config --libs Qt6Widgets)
cxx game-set $game_set

report() { # NAME FIELD PROGRAM
  for ((i = 0; i < runs; ++i)); do launch "$3" 2>/dev/null; done >"$work/out"
  printf '%-16s %7s ms  %6s MB  %4s shared libraries mapped\n' "$1" "$(median "$2" "$work/out")" \
    "$(megabytes "$(median peak-rss-kb "$work/out")")" "$(printf %.0f "$(median shared-libraries "$work/out")")"
}
echo "== main entered, median of $runs runs (memory at main)"
report "Qt Widgets" main-ms ./qt
report "the game's set" main-ms ./game-set
echo "   the game's set: $(echo $game_set | sed 's/-l://g')"
echo "== first paint on $QT_QPA_PLATFORM, median of $runs runs (peak memory)"
report bench_bare first-paint-ms "$build/bench/bench_bare"
report bench_startup first-paint-ms "$build/bench/bench_startup"

echo "== the dynamic loader's own count (LD_DEBUG=statistics, one run each)"
for program in bench_bare bench_startup; do
  LD_DEBUG=statistics "$build/bench/$program" 2>&1 >/dev/null |
    awk -v name="$program" '
      /total startup time in dynamic loader/ { total = $(NF - 1) }
      /time needed for relocation/ { reloc = $(NF - 2) }
      /final number of relocations:/ { symbols = $NF }
      /number of relative relocations/ { relative = $NF }
      END { printf "%-16s %5.1f M cycles in the loader (%4.1f M binding), %6d symbol and %7d relative relocations\n",
        name, total / 1e6, reloc / 1e6, symbols, relative }'
done
