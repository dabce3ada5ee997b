#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game for 64-bit Windows on Debian: the toolchain's libraries once
# (Qt's qtbase, SDL 2, libjpeg-turbo, each from Debian's own source package of
# the host's version) into a cache outside the tree, then the game, its tests,
# the portable zip and the NSIS installer; with --test, proves them under Wine.
#
# usage: windows.sh            the toolchain if missing, the game, the zip, the installer
#        windows.sh toolchain  only the toolchain
#        windows.sh --test     all of the above, then the suites and a reign under Wine
#
# TAVELIRA_WINDOWS_CACHE names the cache (default /var/cache/tavelira-windows
# as root, else ~/.cache/tavelira-windows: tools/caches.sh); JOBS the parallel
# jobs (default: every core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
source "$here/tools/caches.sh"
source "$here/tools/qtbase.sh"
cache=${TAVELIRA_WINDOWS_CACHE:-$(cache_folder tavelira-windows)}
toolchain_file=$here/cmake/mingw-w64-x86_64.cmake
build=$here/build-windows
triplet=x86_64-w64-mingw32

bash "$here/tools/install-deps.sh" --windows

version_of() { dpkg-query -W -f='${Version}' "$1"; }
# The Windows libraries match the host's: Qt's tools run from the host's Qt.
qt_version=$(version_of qt6-base-dev)
sdl_version=$(version_of libsdl2-dev)
jpeg_version=$(version_of libjpeg62-turbo-dev)
gcc_version=$($triplet-g++-posix -dumpversion)
key="qt-${qt_version}-sdl-${sdl_version}-jpeg-${jpeg_version#*:}-gcc-${gcc_version}"
prefix=$cache/$key

cmake_cross() { # source folder, build folder, extra cmake arguments...
  local source=$1 binary=$2; shift 2
  cmake -S "$source" -B "$binary" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$binary" -j"$jobs"
}

build_toolchain() {
  local work=$prefix.work staging=$prefix.staging
  rm -rf "$work" "$staging"
  mkdir -p "$work"
  local started=$SECONDS
  (cd "$work" && apt-get source -qq "qt6-base=$qt_version" "libsdl2=$sdl_version" "libjpeg-turbo=$jpeg_version")

  echo "== libjpeg-turbo ${jpeg_version#*:}: the static library, linked into the game"
  cmake_cross "$work"/libjpeg-turbo-*/ "$work/build-jpeg" -DCMAKE_INSTALL_PREFIX="$staging" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
  cmake --install "$work/build-jpeg"

  echo "== SDL $sdl_version: the DLL the game loads when the first sound is near"
  cmake_cross "$work"/libsdl2-*/ "$work/build-sdl" -DCMAKE_INSTALL_PREFIX="$staging" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
  cmake --install "$work/build-sdl"

  echo "== qtbase $qt_version: Core, Gui, Widgets, Test; the windows and offscreen platforms"
  cmake_cross "$work"/qt6-base-*/ "$work/build-qt" -DCMAKE_INSTALL_PREFIX="$staging" "${qtbase_options[@]}"
  cmake --install "$work/build-qt"

  mv "$staging" "$prefix"
  rm -rf "$work"
  echo "toolchain: built in $((SECONDS - started)) s at $jobs jobs into $prefix"
}

toolchain() {
  mkdir -p "$cache"
  # One build at a time; a second caller waits and then finds it done.
  exec 9>"$cache/.lock"
  flock 9
  [ -d "$prefix" ] || build_toolchain
  exec 9>&-
  echo "toolchain: $prefix"
}

build_game() {
  cmake_cross "$here" "$build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/tools/wine-test.sh"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
}

# Beside a program, what it loads: the C++ runtime, Qt, the windows platform
# and the native style, SDL for the sound, and in fonts/ the face that stands
# in for "MS Sans Serif" (Liberation Sans, with its licence, SIL OFL 1.1).
runtime_dlls=(
  /usr/lib/gcc/$triplet/$gcc_version/libstdc++-6.dll /usr/lib/gcc/$triplet/$gcc_version/libgcc_s_seh-1.dll
  /usr/$triplet/lib/libwinpthread-1.dll
)
program_fonts=(/usr/share/fonts/truetype/liberation2/LiberationSans-{Regular,Bold}.ttf)
put_runtime() { # folder, extra Qt libraries and platforms...
  local folder=$1; shift
  mkdir -p "$folder/platforms" "$folder/styles"
  cp "${runtime_dlls[@]}" "$prefix"/bin/{Qt6Core,Qt6Gui,Qt6Widgets,SDL2}.dll "$folder/"
  cp "$prefix/plugins/platforms/qwindows.dll" "$folder/platforms/"
  cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
  mkdir -p "$folder/fonts"
  cp "${program_fonts[@]}" "$folder/fonts/"
  cp /usr/share/doc/fonts-liberation2/copyright "$folder/fonts/LiberationSans-LICENSE.txt"
  local extra
  for extra in "$@"; do
    case $extra in
      q*) cp "$prefix/plugins/platforms/$extra.dll" "$folder/platforms/" ;;
      *) cp "$prefix/bin/$extra.dll" "$folder/" ;;
    esac
  done
}

# The portable folder: the program, what it loads, stripped, the media and the
# readme (which speaks of the folder, so the installer leaves it out).
readme=ПРОЧТИ.txt
stage() {
  stage=$build/stage/tavelira-$version-windows-x64
  rm -rf "$build/stage"
  mkdir -p "$stage"
  cp "$build/app/tavelira.exe" "$stage/"
  put_runtime "$stage"
  find "$stage" -name '*.dll' -o -name '*.exe' | xargs $triplet-strip --strip-unneeded
  cp -r "$here"/media/* "$stage/"
  cp "$here/COPYING" "$stage/COPYING.txt"
  # The player's readme, as Notepad reads it: UTF-8 with its mark, CR LF.
  { printf '\xEF\xBB\xBF'; sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$here/desktop/windows/$readme"; } >"$stage/$readme"
}

zip_folder() {
  zip_file=$build/tavelira-$version-windows-x64.zip
  rm -f "$zip_file"
  # Names in UTF-8, marked so (the zip's flag 11), which Windows' own unpacker
  # reads: Info-ZIP marks them only under a UTF-8 locale it knows.
  python3 - "$zip_file" "$build/stage" "$(basename "$stage")" <<'PY'
import os, sys, zipfile
out, root, top = sys.argv[1:]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        z.write(folder, os.path.relpath(folder, root))
        for name in sorted(files):
            path = os.path.join(folder, name)
            z.write(path, os.path.relpath(path, root))
PY
  echo "zip: $zip_file, $(stat -c %s "$zip_file") bytes; unpacked $(du -sb "$stage" | cut -f1) bytes"
}

# The installer's list of files, made from the portable folder: each with its
# folder, the program's apart from the media the game opens by relative path.
installer() {
  setup=$build/tavelira-$version-setup.exe
  local files=$build/installer/files.nsh
  mkdir -p "$build/installer"
  : >"$files"
  local folder file kind
  while IFS= read -r folder; do
    kind=Program
    [ -n "$folder" ] && [ -d "$here/media/$folder" ] && kind=Media
    while IFS= read -r file; do
      echo "\${${kind}File} \"${folder:+\\${folder//\//\\}}\" \"$file\"" >>"$files"
    done < <(find "$stage/$folder" -maxdepth 1 -type f ! -name "$readme" -printf '%f\n' | sort)
    [ -z "$folder" ] || echo "\${${kind}Folder} \"\\${folder//\//\\}\"" >>"$files"
  done < <(cd "$stage" && find . -type d -printf '%P\n' | sort -r)
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DOUTFILE="$setup" -DSTAGE="$stage" -DFILES="$files" \
    -DSIZE_KB="$(du -sk --exclude="$readme" "$stage" | cut -f1)" -DICON="$build/app/tavelira.ico" \
    "$here/desktop/windows/installer.nsi"
  echo "installer: $setup, $(stat -c %s "$setup") bytes"
}

case ${1:-} in
  toolchain) toolchain ;;
  "" | --test)
    toolchain
    build_game
    stage
    zip_folder
    installer
    if [ "${1:-}" = --test ]; then
      put_runtime "$build/tests" Qt6Test qoffscreen
      bash "$here/tools/windows-test.sh" "$build" "$setup" "$zip_file"
    fi
    ;;
  *) echo "usage: windows.sh [toolchain|--test]" >&2; exit 2 ;;
esac
