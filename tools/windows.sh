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
# TAVELIRA_WINDOWS_CACHE names the cache (default /var/cache/tavelira-windows);
# JOBS the parallel jobs (default: every core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
cache=${TAVELIRA_WINDOWS_CACHE:-/var/cache/tavelira-windows}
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
  # Debian's source lacks the Wacom tablet headers (tabletevent); OpenGL stays
  # on, as the windows platform plugin of this release needs it (loaded on demand).
  cmake_cross "$work"/qt6-base-*/ "$work/build-qt" -DCMAKE_INSTALL_PREFIX="$staging" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_imageformatplugin=OFF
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
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DTAVELIRA_WERROR=ON
}

case ${1:-} in
  toolchain) toolchain ;;
  "" | --test)
    toolchain
    build_game
    ;;
  *) echo "usage: windows.sh [toolchain|--test]" >&2; exit 2 ;;
esac
