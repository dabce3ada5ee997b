# SPDX-License-Identifier: GPL-3.0-or-later
"""The glyph of the "ДАЛЬШЕ" and "Выход" buttons: a green arrow leaving a door.

usage: glyph.py FILE   writes a 12 x 16, 16-colour (4 bits per pixel) BMP

"ДАЛЬШЕ" shows the whole picture; "Выход" shows only its left half, the door
with the arrow's tail. The bottom-left pixel's colour, the light grey
background, is the one that the buttons draw transparent.
"""

import struct
import sys

# The 16 colours of the classic Windows palette, in its order.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
INDEX = {'#': 0, 'm': 1, '.': 7, 'l': 10, 'y': 11}

PICTURE = [
    '............',
    '#####.......',
    '#mmm#.#.....',
    '#mmm#.##....',
    '#mmm#.#l#...',
    '#mmm#.#ll#..',
    '#m#####lll#.',
    '#m#llllllll#',
    '#m#llllllll#',
    '#m#####lll#.',
    '#mmy#.#ll#..',
    '#mmm#.#l#...',
    '#mmm#.##....',
    '#mmm#.#.....',
    '#####.......',
    '............',
]


def bmp(picture):
    width, height = len(picture[0]), len(picture)
    stride = (width * 4 + 31) // 32 * 4
    rows = b''
    for line in reversed(picture):
        indices = [INDEX[c] for c in line] + [0] * (stride * 2 - width)
        rows += bytes(hi << 4 | lo for hi, lo in zip(indices[::2], indices[1::2]))
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(rows), 0, 0,
                       len(PALETTE), 0)
    return header + info + palette + rows


if __name__ == '__main__':
    with open(sys.argv[1], 'wb') as f:
        f.write(bmp(PICTURE))
