#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game for the browser (WebAssembly) on Debian: the toolchain's
# libraries once (Qt's qtbase and libjpeg-turbo, each from Debian's own source
# package of the host's version, built with Debian's emscripten) into a cache
# outside the tree, then the game into a folder any web host serves.
#
# usage: web.sh            the toolchain if missing, then the site in build-web/site/
#        web.sh toolchain  only the toolchain
#        web.sh --test     all of the above and the suites of the rules, then
#                          the suites and the reigns in Chromium
#
# TAVELIRA_WEB_CACHE names the cache (default /var/cache/tavelira-web as
# root, else ~/.cache/tavelira-web: tools/caches.sh); JOBS the parallel jobs
# (default: every core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
source "$here/tools/caches.sh"
source "$here/tools/qtbase.sh"
cache=${TAVELIRA_WEB_CACHE:-$(cache_folder tavelira-web)}
build=$here/build-web

bash "$here/tools/install-deps.sh" --web

version_of() { dpkg-query -W -f='${Version}' "$1"; }
qt_version=$(version_of qt6-base-dev)
jpeg_version=$(version_of libjpeg62-turbo-dev)
emscripten_version=$(version_of emscripten)
key="qt-${qt_version}-jpeg-${jpeg_version#*:}-emscripten-${emscripten_version}"
prefix=$cache/$key

# Qt's configure wants emscripten laid out as the emsdk lays it out; Debian
# spreads it over /usr/share/emscripten and wrappers in /usr/bin.
emsdk=$cache/emsdk-$emscripten_version
export EMSDK=$emsdk
# Debian's emscripten runs its JavaScript tools with modules from Debian's node-* packages.
export NODE_PATH=/usr/share/nodejs

make_emsdk() {
  [ -f "$emsdk/.emscripten" ] && return
  rm -rf "$emsdk.tmp"
  mkdir -p "$emsdk.tmp/upstream/emscripten"
  local entry
  for entry in /usr/share/emscripten/* /usr/share/emscripten/.[!.]*; do
    [ -e "$entry" ] && ln -s "$entry" "$emsdk.tmp/upstream/emscripten/"
  done
  for entry in emcc em++ emar emranlib emcmake emconfigure emmake emnm emstrip; do
    [ -x "/usr/bin/$entry" ] && ln -sf "/usr/bin/$entry" "$emsdk.tmp/upstream/emscripten/$entry"
  done
  echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$emsdk.tmp/.emscripten"
  mv "$emsdk.tmp" "$emsdk"
}

build_toolchain() {
  local work=$prefix.work staging=$prefix.staging
  rm -rf "$work" "$staging"
  mkdir -p "$work"
  local started=$SECONDS
  (cd "$work" && apt-get source -qq "qt6-base=$qt_version" "libjpeg-turbo=$jpeg_version")

  echo "== libjpeg-turbo ${jpeg_version#*:}: the static library, linked into the game"
  # Emscripten 3.1.6 fools CMake's type-size checks (size_t read as 9 bytes): say them.
  emcmake cmake -S "$work"/libjpeg-turbo-*/ -B "$work/build-jpeg" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$staging" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=OFF -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE
  cmake --build "$work/build-jpeg" -j"$jobs"
  cmake --install "$work/build-jpeg"

  echo "== qtbase $qt_version: Core, Gui, Widgets, Test; static, for wasm-emscripten"
  cmake -S "$work"/qt6-base-*/ -B "$work/build-qt" -G Ninja -DCMAKE_INSTALL_PREFIX="$staging" \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release \
    "${qtbase_options[@]}"
  cmake --build "$work/build-qt" -j"$jobs"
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
  make_emsdk
  [ -d "$prefix" ] || build_toolchain
  exec 9>&-
  echo "toolchain: $prefix"
}

build_game() { # ON to build the suites too
  "$prefix/bin/qt-cmake" -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$prefix/include" \
    -DBUILD_TESTING="$1" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build "$build" -j"$jobs" --target tavelira
  [ "$1" = OFF ] || cmake --build "$build" -j"$jobs" --target web_suites
}

# The folder a web host serves: the page, Qt's loader, the program, its
# packed files, and each of them compressed beside it (.gz and .br), for a
# host that sends a file's compressed form to a browser that takes it.
site() {
  site=$build/site
  rm -rf "$site"
  mkdir -p "$site"
  cp "$here/web/index.html" "$here/web/storage.js" "$build/app/qtloader.js" "$site/"
  cp "$build/app/tavelira.js" "$build/app/tavelira.wasm" "$build/app/tavelira.data" "$site/"
  cp "$here/desktop/icons/hicolor/48x48/apps/tavelira.png" "$site/icon.png"
  cp "$here/COPYING" "$site/COPYING.txt"
  cp /usr/share/doc/fonts-liberation2/copyright "$site/LiberationSans-LICENSE.txt"
  local file
  for file in "$site"/*[!g]; do # a PNG is compressed already
    gzip -9 -k -n "$file"
    brotli -q 11 -k "$file"
  done
  echo "site: $site, $(du -cb "$site"/*[!rz] | tail -1 | cut -f1) bytes; gzip $(du -cb "$site"/*.gz | tail -1 | cut -f1), brotli $(du -cb "$site"/*.br | tail -1 | cut -f1)"
}

# The suites of the reign's rules and the page, played in Debian's Chromium
# by the drivers in tests/web, with their npm packages as package-lock.json
# pins them.
browser_test() {
  (cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
  local suites
  suites=$(sed -n 's/^set(web_suites \(.*\))$/\1/p' "$here/tests/web/CMakeLists.txt")
  # shellcheck disable=SC2086
  node "$here/tests/web/suites.js" "$build/tests/web" $suites
  node "$here/tests/web/play.js" "$build/site" "$build/web-out"
}

case ${1:-} in
  toolchain) toolchain ;;
  "" | --test)
    toolchain
    if [ "${1:-}" = --test ]; then build_game ON; else build_game OFF; fi
    site
    [ "${1:-}" != --test ] || browser_test
    ;;
  *) echo "usage: web.sh [toolchain|--test]" >&2; exit 2 ;;
esac
