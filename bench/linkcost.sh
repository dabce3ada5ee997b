#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the game's start-up goes before main: loading its shared libraries.
# Builds, in a temporary folder, a program that only reports when main was
# entered and its memory then, linked against Qt Widgets alone, with SDL2,
# with SDL2_mixer, with FFmpeg and with both (the game's set); then the game's
# start-up program with its clip player (FFmpeg's one user) stubbed out, and
# with its sound player (SDL's) stubbed out too, next to the real one and the
# bare window. Run by hand, after bench/run.sh's build.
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

cxx() { g++ -O2 -std=c++20 -fPIC -I"$source_dir" -I"$source_dir/bench" "$@"; }
qt=$(pkg-config --cflags --libs Qt6Widgets)
ffmpeg=$(pkg-config --libs libavformat libavcodec libswscale libavutil)
mixer=$(pkg-config --libs SDL2_mixer sdl2)
sdl=$(pkg-config --libs sdl2)

cat >main.cpp <<'CPP'
#include "processstats.h"
#include <cstdio>
int main()
{
    std::printf("main-ms %.2f peak-rss-kb %ld\n", bench::msSinceProcessStart(), bench::peakRssKb());
}
CPP
# --no-as-needed: the libraries are loaded although main calls none of them.
cxx main.cpp -o qt -Wl,--no-as-needed $qt
cxx main.cpp -o qt+sdl -Wl,--no-as-needed $qt $sdl
cxx main.cpp -o qt+mixer -Wl,--no-as-needed $qt $mixer
cxx main.cpp -o qt+ffmpeg -Wl,--no-as-needed $qt $ffmpeg
cxx main.cpp -o qt+ffmpeg+mixer -Wl,--no-as-needed $qt $ffmpeg $mixer -ljpeg

cat >animate.cpp <<'CPP'
#include "platform/animate.h"
namespace platform {
TAnimate::TAnimate(QWidget* parent) : QWidget(parent) {}
void TAnimate::setFileName(const QString& path) { fileName_ = path; }
void TAnimate::setActive(bool) {}
void TAnimate::Stop() {}
QSize TAnimate::frameSize() const { return {}; }
void TAnimate::paintEvent(QPaintEvent*) {}
}
CPP
cat >mediaplayer.cpp <<'CPP'
#include "platform/mediaplayer.h"
namespace platform {
TMediaPlayer::~TMediaPlayer() {}
void TMediaPlayer::Open() {}
void TMediaPlayer::Play() {}
void TMediaPlayer::Close() {}
bool TMediaPlayer::isPlaying() const { return false; }
}
CPP
mkdir platform
(cd platform && ar x "$build/platform/libtavelira_platform.a" && rm animate.cpp.o mediaplayer.cpp.o)
cxx "$source_dir/bench/startup.cpp" animate.cpp -o startup-without-ffmpeg \
  "$build/libtavelira_game.a" platform/*.o "$build/platform/libtavelira_platform.a" $qt $mixer -ljpeg
cxx "$source_dir/bench/startup.cpp" animate.cpp mediaplayer.cpp -o startup-without-media \
  "$build/libtavelira_game.a" platform/*.o $qt -ljpeg

report() { # NAME FIELD PROGRAM
  for ((i = 0; i < runs; ++i)); do launch "$3" 2>/dev/null; done >"$work/out"
  printf '%-24s %7s ms  %6s MB  (%d shared libraries)\n' "$1" "$(median "$2" "$work/out")" \
    "$(megabytes "$(median peak-rss-kb "$work/out")")" "$(ldd "$3" | grep -c '=>')"
}
echo "== main entered, median of $runs runs (memory at main)"
for program in qt qt+sdl qt+mixer qt+ffmpeg qt+ffmpeg+mixer; do report "$program" main-ms "./$program"; done
echo "== first paint on $QT_QPA_PLATFORM, median of $runs runs (peak memory)"
report bench_bare first-paint-ms "$build/bench/bench_bare"
report bench_startup first-paint-ms "$build/bench/bench_startup"
report startup-without-ffmpeg first-paint-ms ./startup-without-ffmpeg
report startup-without-media first-paint-ms ./startup-without-media
