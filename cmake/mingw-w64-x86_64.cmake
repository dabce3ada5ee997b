# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's mingw-w64 (POSIX threads).
# The libraries built for Windows (Qt, SDL 2, libjpeg-turbo) are found through
# CMAKE_PREFIX_PATH, given on the command line by tools/windows.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVELIRA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVELIRA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVELIRA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVELIRA_MINGW_TRIPLET}-windres)

# The sysroot, and whatever prefixes the caller names, hold the target's files;
# programs come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TAVELIRA_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
