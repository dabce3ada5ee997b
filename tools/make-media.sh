#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes every media file of the game from nothing but the scripts in
# tools/media and Debian's espeak-ng, sox, ImageMagick and ffmpeg: the cue
# sounds and clips, the title picture, the button glyph and the desktop icon.
# Two runs write the same bytes, so the committed files can be checked.
#
# usage: make-media.sh [OUTDIR]   writes the files under OUTDIR (default: the repository)
#        make-media.sh --check    makes them afresh and compares them byte for byte
#                                 with the committed ones; fails naming those that differ
set -euo pipefail

tools=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$tools")
draw=$tools/media

if [ "${1:-}" = --check ]; then
  fresh=$(mktemp -d)
  trap 'rm -rf "$fresh"' EXIT
  "$0" "$fresh"
  differ=()
  count=0
  while IFS= read -r file; do
    count=$((count + 1))
    cmp -s "$fresh/$file" "$repo/$file" || differ+=("$file")
  done < <(cd "$fresh" && find . -type f | sed 's|^\./||' | sort)
  if [ ${#differ[@]} -gt 0 ]; then
    echo "make-media: these files differ from what tools/make-media.sh makes:" >&2
    printf '  %s\n' "${differ[@]}" >&2
    # The bytes follow the tools' versions.
    echo "make-media: made with $(dpkg-query -W -f='${Package} ${Version}; ' imagemagick-6.q16 ffmpeg sox espeak-ng 2>/dev/null)" \
      "the committed files are made with Debian 12's current tools, as its updates and security suites have them" >&2
    exit 1
  fi
  echo "make-media: all $count files match"
  exit 0
fi

out=${1:-$repo}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Clips loop every 2.5 s: 30 frames at 12 per second.
frames=30
fps=12
declare -A clips=(
  [media/Delo/d.avi]=delo
  [media/Voev/v.avi]=voev
  [media/Gena/g.avi]=gena
  [media/Doch/d.avi]=doch
  [media/Bandit/b.avi]=bandit
)
icon_sizes=(48 64 128 256)

make_clip() {
  local scene=$1 file=$2 dir=$work/$1 frame
  mkdir -p "$dir" "$(dirname "$file")"
  python3 "$draw/clips.py" "$scene" $frames "$dir"
  for frame in "$dir"/*.mvg; do
    # no antialiasing: the edge of a figure must not blend into the
    # background, whose exact colour the player draws transparent
    convert +antialias "mvg:$frame" -depth 8 "${frame%.mvg}.ppm"
  done
  # One palette for the whole clip, taken from its few exact colours.
  ffmpeg -v error -y -framerate $fps -i "$dir/%03d.ppm" \
    -filter_complex '[0:v]split[a][b];[a]palettegen=reserve_transparent=0[p];[b][p]paletteuse=dither=none' \
    -c:v rawvideo -pix_fmt pal8 -an \
    -fflags +bitexact -flags:v +bitexact -map_metadata -1 "$file"
}

make_title() {
  local file=$out/ui/resources/title.jpg
  mkdir -p "$(dirname "$file")"
  python3 "$draw/title.py" > "$work/title.mvg"
  convert "mvg:$work/title.mvg" -type TrueColor -strip -interlace none \
    -sampling-factor 2x2 -quality 90 "JPEG:$file"
}

make_icons() {
  local size dir=$out/desktop/icons/hicolor
  for size in "${icon_sizes[@]}"; do
    mkdir -p "$dir/${size}x$size/apps"
    python3 "$draw/icon.py" mvg "$size" > "$work/icon$size.mvg"
    # ImageMagick stamps a PNG with the time unless told not to
    convert -background none "mvg:$work/icon$size.mvg" -strip \
      -define png:exclude-chunks=date,time +set date:create +set date:modify \
      "PNG32:$dir/${size}x$size/apps/tavelira.png"
  done
  mkdir -p "$dir/scalable/apps"
  python3 "$draw/icon.py" svg > "$dir/scalable/apps/tavelira.svg"
}

"$draw/sounds.sh" "$out/media/Audio"
for file in "${!clips[@]}"; do
  make_clip "${clips[$file]}" "$out/$file"
done
make_title
mkdir -p "$out/ui/resources"
python3 "$draw/glyph.py" "$out/ui/resources/glyph.bmp"
make_icons
