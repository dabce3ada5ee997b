#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one cross-built QtTest program under Wine, as CTest's emulator for the
# Windows build: Wine loses a console program's standard output when it is
# no terminal, so the results go through a file and are printed from it.
# WINEPREFIX, WINEPATH and DISPLAY come from tools/windows.sh --test.
#
# usage: wine-test.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
results=$(mktemp --suffix=.txt)
trap 'rm -f "$results"' EXIT
# Wine's drive Z: is the root of the file system; asking winepath instead
# starts one more Wine program, which a loaded machine may fail to answer.
/usr/lib/wine/wine64 "$@" -o "Z:${results//\//\\},txt"
status=$?
cat "$results"
exit "$status"
