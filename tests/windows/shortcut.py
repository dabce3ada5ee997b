#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints a Windows shortcut's (.lnk) target and working folder, one a line,
# read as the shell reads them (the Shell Link binary format), so a test can
# start the game the way the Start-menu entry does.
#
# The target comes from the link's LinkInfo; where Wine stored only its ANSI
# form, each letter that code page lacks is a '?', which the caller matches
# against the file system.
#
# usage: shortcut.py FILE.lnk
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON, IS_UNICODE = (
    1 << i for i in range(8))


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("mbcs" if sys.platform == "win32" else "latin-1")


def read(data):
    if struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & HAS_LINK_INFO:
        size, header, _, _, local = struct.unpack_from("<IIIII", data, at)
        if header >= 0x24:
            target = c_string(data, at + struct.unpack_from("<I", data, at + 0x1C)[0], True)
        elif local:
            target = c_string(data, at + local, False)
        at += size
    strings = {}
    wide = bool(flags & IS_UNICODE)
    for name, flag in (("name", HAS_NAME), ("relative", HAS_RELATIVE_PATH), ("working", HAS_WORKING_DIR),
                       ("arguments", HAS_ARGUMENTS), ("icon", HAS_ICON)):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            width = 2 if wide else 1
            raw = data[at:at + count * width]
            # Some writers count the terminating zero.
            strings[name] = raw.decode("utf-16-le" if wide else "latin-1").rstrip("\0")
            at += count * width
    return target, strings


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        target, strings = read(f.read())
    print(target if target is not None else "")
    print(strings.get("working", ""))
