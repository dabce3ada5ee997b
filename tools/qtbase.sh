# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build Qt's qtbase for another system from
# Debian's source (windows.sh, web.sh): the configure options they share,
# the host's Qt tools and the parts of qtbase the game does without.
# shellcheck shell=bash

qtbase_options=(
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  # Debian's source lacks the Wacom tablet headers. OpenGL stays on: the
  # windows and the wasm platform plugins of this release need it.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_imageformatplugin=OFF
)
